#pragma once
// The cloud's side of the desktop sign-in: the login token of the web sign-in
// is exchanged for the user id and a one-time key, the key for the secret key,
// then the signed profile request and the signed request for a fresh auto-login
// token of the web application.

#include "support/testcloud/TestCloudAuth.h"
#include "support/testcloud/TestCloudRouter.h"

namespace testcloud {

class TestCloudSignIn
{
public:
    static const char *const AUTOLOGIN_TOKEN_GET;         // GET, API key; ":token" is the login token
    static const char *const AUTOLOGIN_POST;              // POST, API key; the document of the GET back
    static const char *const PROFILE_GET;                 // GET with "{}", signed; or a bearer token, for its user
    static const char *const CREATE_AUTOLOGIN_TOKEN_POST; // POST "{}", signed

    // Members of the documents exchanged.
    static const char *const KEY_USER_ID;   // "userId"
    static const char *const KEY_EXCHANGE;  // "autologinToken", the one-time key of the exchange
    static const char *const KEY_SECRET;    // "seckey"
    static const char *const KEY_WEB_TOKEN; // "token"

    static void install(TestCloudRouter &router, TestCloudAuth &auth);
};

} // namespace testcloud
