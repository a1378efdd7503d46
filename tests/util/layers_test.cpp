// The layers as src/CMakeLists.txt lists them, dependencies one way: no file
// includes a header of a layer above its own, or names a class only a higher
// layer defines, not even in a forward declaration or as a friend.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// Source folder (a top folder, or a folder inside one that a higher layer
// takes) -> layer index, in the order the layer libraries are added.
QHash<QString, int> layersOf(const QString &srcRoot)
{
    // An unreadable list gives an empty hash, which layerViolations reports as a violation of its
    // own, so the check cannot pass by having read nothing.
    QFile file(srcRoot + QStringLiteral("/CMakeLists.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    // The second capture runs to the end of the DIRS line, so the folders must all stand on that
    // line with nothing after them. EXCLUDE is not read: a folder taken out of one layer gets its
    // index from the DIRS line of the layer that takes it.
    static const QRegularExpression layer(QStringLiteral(R"(qx_add_layer_library\(\s*(\w+)\s+DIRS\s+([^\n]+))"));
    QHash<QString, int> layers;
    int index = 0;
    // The index counts matched calls, not folders: all folders of the first call get 0, those of
    // the second 1. A folder listed twice keeps the later index.
    for (auto it = layer.globalMatch(text); it.hasNext(); ++index) {
        const QStringList dirs = it.next().captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &dir : dirs)
            layers.insert(dir, index);
    }
    return layers;
}

// The layer of `path` (below src/): that of the deepest listed folder holding
// it, -1 outside every layer.
int layerOf(const QHash<QString, int> &layers, const QString &path)
{
    // Dropping the last section strips the file name first, then one folder per round, so the
    // deepest listed folder wins. In the planted tree below, api/queues/Queue.h is found at
    // api/queues (2), while api/Sink.h is found at api (1).
    for (QString folder = path.section(QLatin1Char('/'), 0, -2); !folder.isEmpty();
         folder = folder.section(QLatin1Char('/'), 0, -2)) {
        const auto found = layers.constFind(folder);
        if (found != layers.constEnd())
            return found.value();
        if (!folder.contains(QLatin1Char('/')))
            break;
    }
    // -1 is below every real index, so a header outside the layers, such as boost/asio.hpp, cannot
    // count as a reach up.
    return -1;
}

QString withoutComments(QString text)
{
    // The dot has to match newlines for a block comment over several lines to go as a whole, and
    // the lazy .*? ends it at the first closing mark. Without this step a line inside such a block
    // that starts with "class X;" would be taken for a declaration.
    static const QRegularExpression comments(QStringLiteral(R"(//[^\n]*|/\*.*?\*/)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    return text.remove(comments);
}

// A file kept between the two passes: definedIn has to be complete before a declaration can be
// judged, since the header defining the class may be visited later.
struct SourceFile
{
    QString path; // below src/
    int layer = 0;
    QString text;
};

// Each include of a higher layer's header, and each forward declaration or
// friend of a class that only higher layers define, as "file: what".
QStringList layerViolations(const QString &srcRoot)
{
    const QHash<QString, int> layers = layersOf(srcRoot);
    if (layers.isEmpty())
        return {QStringLiteral("no layers read from ") + srcRoot + QStringLiteral("/CMakeLists.txt")};

    QList<SourceFile> files;
    // Class name -> the lowest layer whose headers define it.
    QHash<QString, int> definedIn;
    // The match starts at the very beginning of a line, so indented classes, such as nested ones,
    // are not recorded. The brace may follow on a later line, and it is what tells a definition
    // from a forward declaration: "struct Shared final : Base {" yields Shared, "class Gateway;"
    // yields nothing.
    static const QRegularExpression definition(
        QStringLiteral(R"(^(?:class|struct)\s+(\w+)(?:\s+final)?\s*(?::[^;{]*)?\{)"),
        QRegularExpression::MultilineOption);
    QDirIterator it(srcRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir(srcRoot).relativeFilePath(it.next());
        // Files outside every listed folder, including those directly in src, are neither checked
        // nor searched for definitions.
        const int layer = layerOf(layers, path);
        if (layer < 0)
            continue;
        QFile file(it.filePath());
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("unreadable ") + path};
        SourceFile source{path, layer, withoutComments(QString::fromUtf8(file.readAll()))};
        // A class defined only in a .cpp is not recorded, so declaring its name elsewhere is no
        // violation.
        if (path.endsWith(QLatin1String(".h"))) {
            for (auto match = definition.globalMatch(source.text); match.hasNext();) {
                const QString name = match.next().captured(1);
                // The lowest layer wins whatever order the files come in. Shared is defined in api
                // (1) and util (0) in the planted tree, so it counts as 0 and util may declare it.
                definedIn.insert(name, qMin(definedIn.value(name, layer), layer));
            }
        }
        files.append(source);
    }

    // Quoted and angled includes both count, but only with a folder in the path; a bare file name
    // does not match.
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*[<"]((\w+)/[^">]+)[">])"),
                                            QRegularExpression::MultilineOption);
    // Indentation is allowed here, unlike in the definition pattern, so declarations inside a
    // namespace are found too. Friend lines do not match, as they begin with another word.
    static const QRegularExpression forward(QStringLiteral(R"(^\s*(?:class|struct)\s+(\w+)\s*;)"),
                                            QRegularExpression::MultilineOption);
    static const QRegularExpression befriended(QStringLiteral(R"(^\s*friend\s+(?:class|struct)\s+(\w+)\s*;)"),
                                               QRegularExpression::MultilineOption);
    QStringList violations;
    for (const SourceFile &source : files) {
        for (auto match = include.globalMatch(source.text); match.hasNext();) {
            const QString header = match.next().captured(1);
            // The comparison is strict, so includes within one layer are allowed. The header's
            // layer comes from its path alone; the file need not exist.
            if (layerOf(layers, header) > source.layer)
                violations << source.path + QStringLiteral(": includes ") + header;
        }
        for (auto match = forward.globalMatch(source.text); match.hasNext();) {
            const QString name = match.next().captured(1);
            // A name that no layer header defines falls back to -1 and passes.
            if (definedIn.value(name, -1) > source.layer)
                violations << source.path + QStringLiteral(": declares ") + name;
        }
        for (auto match = befriended.globalMatch(source.text); match.hasNext();) {
            const QString name = match.next().captured(1);
            if (definedIn.value(name, -1) > source.layer)
                violations << source.path + QStringLiteral(": befriends ") + name;
        }
    }
    // QDirIterator gives no fixed order; sorting makes the list comparable as a whole.
    violations.sort();
    return violations;
}

// A failed assertion here leaves only this function, and the calling test goes on. The file is
// closed, and so flushed, on return, before the check reads it.
void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
}

} // namespace

// Runs the check on the real sources. QX_SOURCE_DIR must be a string literal, as it is joined with
// "/src" at compile time.
TEST(Layers, NoFileBelowTheGuiReachesUpALayer)
{
    const QStringList violations = layerViolations(QStringLiteral(QX_SOURCE_DIR "/src"));
    EXPECT_TRUE(violations.isEmpty()) << violations.join(QLatin1Char('\n')).toStdString();
}

// The check itself, on a tree of four layers where each kind of reach up is
// planted once beside what stays allowed; the base layer takes a folder
// inside the cloud's.
TEST(Layers, ReachesUpAreFoundInAPlantedTree)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString src = root.path();
    // The indexes are qx_core 0, qx_cloud 1, qx_base 2 and qx_gui 3.
    writeFile(src + QStringLiteral("/CMakeLists.txt"),
              "qx_add_layer_library(qx_core\n    DIRS config util\n    LIBS Qt6::Core)\n"
              "qx_add_layer_library(qx_cloud\n    DIRS api data\n    EXCLUDE api/queues\n    LIBS qx_core)\n"
              "qx_add_layer_library(qx_base\n    DIRS QuorixUSB api/queues\n    LIBS qx_cloud)\n"
              "qx_add_layer_library(qx_gui\n    DIRS ui latex\n    LIBS qx_base)\n");
    writeFile(src + QStringLiteral("/ui/toolbar/Window.h"), "#pragma once\nclass Window : public QDialog\n{\n};\n");
    writeFile(src + QStringLiteral("/latex/Renderer.h"), "class Renderer\n{\n};\n");
    writeFile(src + QStringLiteral("/api/Sink.h"),
              "class Sink\n{\n    friend class Window;\n    friend class Shared;\n};\nclass Shared\n{\n};\n");
    writeFile(src + QStringLiteral("/util/Shared.h"), "struct Shared final : Base {\n};\n");
    // Allowed throughout: an include one layer down, and a declaration of a class that no header
    // defines.
    writeFile(src + QStringLiteral("/QuorixUSB/Gateway.h"),
              "#include \"api/Sink.h\"\nclass Gateway;\nclass Controller\n{\n};\n");
    writeFile(src + QStringLiteral("/api/queues/Queue.h"),
              "#include \"QuorixUSB/Gateway.h\"\nclass Controller;\nclass Queue\n{\n};\n");
    // The file sits in layer 0, so Window.h (3) and Sink (1) are reaches up, while Shared (0) and
    // the two commented lines are not.
    writeFile(src + QStringLiteral("/util/Hub.h"),
              "#include \"util/Other.h\"\n#include \"ui/toolbar/Window.h\"\n"
              "// class Renderer; in a comment is no declaration\n/* #include \"latex/Renderer.h\" */\n"
              "class Sink;\nclass Shared;\n");
    writeFile(src + QStringLiteral("/data/Grades.cpp"),
              "class Window;\nnamespace n {\n    class Renderer;\n}\n#include <boost/asio.hpp>\n");
    writeFile(src + QStringLiteral("/api/Worker.cpp"),
              "#include <QuorixUSB/Gateway.h>\n#include \"api/queues/Queue.h\"\nclass Controller;\nclass Queue;\n");
    // Nothing lies above the top layer, so this file adds no violation.
    writeFile(src + QStringLiteral("/ui/Panel.cpp"), "#include \"latex/Renderer.h\"\nclass Window;\nclass Queue;\n");

    // Comparing the whole list also fails the test when something allowed is reported.
    EXPECT_EQ(layerViolations(src), QStringList({
                                        QStringLiteral("api/Sink.h: befriends Window"),
                                        QStringLiteral("api/Worker.cpp: declares Controller"),
                                        QStringLiteral("api/Worker.cpp: declares Queue"),
                                        QStringLiteral("api/Worker.cpp: includes QuorixUSB/Gateway.h"),
                                        QStringLiteral("api/Worker.cpp: includes api/queues/Queue.h"),
                                        QStringLiteral("data/Grades.cpp: declares Renderer"),
                                        QStringLiteral("data/Grades.cpp: declares Window"),
                                        QStringLiteral("util/Hub.h: declares Sink"),
                                        QStringLiteral("util/Hub.h: includes ui/toolbar/Window.h"),
                                    }));
}
