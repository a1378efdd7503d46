# The loopback test cloud: its sources make the qx_testcloud library; this adds
# what they need, the test CA made at build time and the quorix-testcloud
# executable.

find_package(Threads REQUIRED)
find_program(QX_OPENSSL_EXECUTABLE openssl)
if(NOT QX_OPENSSL_EXECUTABLE)
    message(FATAL_ERROR "The test cloud's CA is made with the openssl command (Debian package openssl); "
                        "run scripts/install-deps.")
endif()

# A CA of our own and a server certificate for 127.0.0.1, localhost and the
# live channel's hosts (ws-<cluster>.pusher.localhost) signed by it.
# Clients trust the CA explicitly; nothing ever skips the check.
set(QX_TESTCLOUD_CA_DIR ${CMAKE_BINARY_DIR}/testcloud-ca)
set(QX_TESTCLOUD_CA_KEY ${QX_TESTCLOUD_CA_DIR}/ca.key)
set(QX_TESTCLOUD_CA_CERT ${QX_TESTCLOUD_CA_DIR}/ca.crt)
set(QX_TESTCLOUD_SERVER_KEY ${QX_TESTCLOUD_CA_DIR}/server.key)
set(QX_TESTCLOUD_SERVER_CSR ${QX_TESTCLOUD_CA_DIR}/server.csr)
set(QX_TESTCLOUD_SERVER_CERT ${QX_TESTCLOUD_CA_DIR}/server.crt)
set(QX_TESTCLOUD_SERVER_EXT ${QX_TESTCLOUD_CA_DIR}/server.ext)

file(MAKE_DIRECTORY ${QX_TESTCLOUD_CA_DIR})
file(WRITE ${QX_TESTCLOUD_SERVER_EXT}.in
    "basicConstraints = critical, CA:FALSE\n"
    "keyUsage = critical, digitalSignature, keyEncipherment\n"
    "extendedKeyUsage = serverAuth\n"
    "subjectAltName = IP:127.0.0.1, DNS:localhost, DNS:*.pusher.localhost\n")
configure_file(${QX_TESTCLOUD_SERVER_EXT}.in ${QX_TESTCLOUD_SERVER_EXT} COPYONLY)

add_custom_command(
    OUTPUT ${QX_TESTCLOUD_CA_CERT} ${QX_TESTCLOUD_SERVER_CERT} ${QX_TESTCLOUD_SERVER_KEY}
    COMMAND ${QX_OPENSSL_EXECUTABLE} req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes
            -keyout ${QX_TESTCLOUD_CA_KEY} -out ${QX_TESTCLOUD_CA_CERT} -days 3650 -sha256
            -subj "/O=Quorix Test Cloud/CN=Quorix Test Cloud CA"
            -addext "basicConstraints=critical,CA:TRUE"
            -addext "keyUsage=critical,keyCertSign,cRLSign"
    COMMAND ${QX_OPENSSL_EXECUTABLE} req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes
            -keyout ${QX_TESTCLOUD_SERVER_KEY} -out ${QX_TESTCLOUD_SERVER_CSR}
            -subj "/O=Quorix Test Cloud/CN=localhost"
    COMMAND ${QX_OPENSSL_EXECUTABLE} x509 -req -in ${QX_TESTCLOUD_SERVER_CSR}
            -CA ${QX_TESTCLOUD_CA_CERT} -CAkey ${QX_TESTCLOUD_CA_KEY} -CAcreateserial
            -days 825 -sha256 -extfile ${QX_TESTCLOUD_SERVER_EXT} -out ${QX_TESTCLOUD_SERVER_CERT}
    DEPENDS ${QX_TESTCLOUD_SERVER_EXT}
    WORKING_DIRECTORY ${QX_TESTCLOUD_CA_DIR}
    COMMENT "Making the test cloud's CA and server certificate"
    VERBATIM)
add_custom_target(qx_testcloud_ca DEPENDS ${QX_TESTCLOUD_CA_CERT} ${QX_TESTCLOUD_SERVER_CERT})

add_dependencies(qx_testcloud qx_testcloud_ca)
target_link_libraries(qx_testcloud PUBLIC Boost::system OpenSSL::SSL OpenSSL::Crypto Threads::Threads)
target_compile_definitions(qx_testcloud PUBLIC
    QX_TESTCLOUD_CA_CERT="${QX_TESTCLOUD_CA_CERT}"
    QX_TESTCLOUD_SERVER_CERT="${QX_TESTCLOUD_SERVER_CERT}"
    QX_TESTCLOUD_SERVER_KEY="${QX_TESTCLOUD_SERVER_KEY}")

add_executable(quorix-testcloud ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(quorix-testcloud PRIVATE qx_testcloud)
