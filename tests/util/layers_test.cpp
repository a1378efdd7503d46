// The layers as src/CMakeLists.txt lists them, dependencies one way: no file
// includes a header of a layer above its own, and no file below the GUI
// names a GUI class, not even in a forward declaration.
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

// Source folder -> layer index, in the order the layer libraries are added.
QHash<QString, int> layersOf(const QString &srcRoot, int *guiLayer)
{
    QFile file(srcRoot + QStringLiteral("/CMakeLists.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression layer(QStringLiteral(R"(qx_add_layer_library\(\s*(\w+)\s+DIRS\s+([^\n]+))"));
    QHash<QString, int> layers;
    int index = 0;
    for (auto it = layer.globalMatch(text); it.hasNext(); ++index) {
        const QRegularExpressionMatch match = it.next();
        const QStringList dirs = match.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &dir : dirs)
            layers.insert(dir, index);
        if (dirs.contains(QStringLiteral("ui")))
            *guiLayer = index;
    }
    return layers;
}

QString withoutComments(QString text)
{
    static const QRegularExpression comments(QStringLiteral(R"(//[^\n]*|/\*.*?\*/)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    return text.remove(comments);
}

struct SourceFile
{
    QString path; // below src/
    int layer = 0;
    QString text;
};

// Each include of a higher layer's header, and each forward declaration below
// the GUI of a class a GUI header defines, as "file: what".
QStringList layerViolations(const QString &srcRoot)
{
    int guiLayer = -1;
    const QHash<QString, int> layers = layersOf(srcRoot, &guiLayer);
    if (layers.isEmpty() || guiLayer < 0)
        return {QStringLiteral("no layers read from ") + srcRoot + QStringLiteral("/CMakeLists.txt")};

    QList<SourceFile> files;
    QSet<QString> guiClasses;
    static const QRegularExpression definition(QStringLiteral(R"(^(?:class|struct)\s+(\w+)(?:\s+final)?\s*(?::[^;{]*)?\{)"),
                                               QRegularExpression::MultilineOption);
    QDirIterator it(srcRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir(srcRoot).relativeFilePath(it.next());
        const QString top = path.section(QLatin1Char('/'), 0, 0);
        if (!layers.contains(top))
            continue;
        QFile file(it.filePath());
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("unreadable ") + path};
        SourceFile source{path, layers.value(top), withoutComments(QString::fromUtf8(file.readAll()))};
        if (source.layer == guiLayer && path.endsWith(QLatin1String(".h"))) {
            for (auto match = definition.globalMatch(source.text); match.hasNext();)
                guiClasses.insert(match.next().captured(1));
        }
        files.append(source);
    }

    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*[<"](\w+)/([^">]+)[">])"),
                                            QRegularExpression::MultilineOption);
    static const QRegularExpression forward(QStringLiteral(R"(^\s*(?:class|struct)\s+(\w+)\s*;)"),
                                            QRegularExpression::MultilineOption);
    QStringList violations;
    for (const SourceFile &source : files) {
        for (auto match = include.globalMatch(source.text); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            if (layers.value(m.captured(1), -1) > source.layer)
                violations << source.path + QStringLiteral(": includes ") + m.captured(1) + QLatin1Char('/')
                                  + m.captured(2);
        }
        if (source.layer >= guiLayer)
            continue;
        for (auto match = forward.globalMatch(source.text); match.hasNext();) {
            const QString name = match.next().captured(1);
            if (guiClasses.contains(name))
                violations << source.path + QStringLiteral(": declares ") + name;
        }
    }
    violations.sort();
    return violations;
}

void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
}

} // namespace

TEST(Layers, NoFileBelowTheGuiReachesUpALayer)
{
    const QStringList violations = layerViolations(QStringLiteral(QX_SOURCE_DIR "/src"));
    EXPECT_TRUE(violations.isEmpty()) << violations.join(QLatin1Char('\n')).toStdString();
}

// The check itself, on a tree of four layers where each kind of reach up is
// planted once beside what stays allowed.
TEST(Layers, ReachesUpAreFoundInAPlantedTree)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString src = root.path();
    writeFile(src + QStringLiteral("/CMakeLists.txt"),
              "qx_add_layer_library(qx_core\n    DIRS config util\n    LIBS Qt6::Core)\n"
              "qx_add_layer_library(qx_cloud\n    DIRS api data\n    LIBS qx_core)\n"
              "qx_add_layer_library(qx_base\n    DIRS QuorixUSB\n    LIBS qx_cloud)\n"
              "qx_add_layer_library(qx_gui\n    DIRS ui latex\n    LIBS qx_base)\n");
    writeFile(src + QStringLiteral("/ui/toolbar/Window.h"), "#pragma once\nclass Window : public QDialog\n{\n};\n");
    writeFile(src + QStringLiteral("/latex/Renderer.h"), "class Renderer\n{\n};\n");
    writeFile(src + QStringLiteral("/api/Sink.h"), "class Sink\n{\n};\n");
    writeFile(src + QStringLiteral("/QuorixUSB/Gateway.h"), "#include \"api/Sink.h\"\nclass Gateway;\n");
    writeFile(src + QStringLiteral("/util/Hub.h"),
              "#include \"util/Other.h\"\n#include \"ui/toolbar/Window.h\"\n"
              "// class Renderer; in a comment is no declaration\n/* #include \"latex/Renderer.h\" */\n"
              "class Sink;\n");
    writeFile(src + QStringLiteral("/data/Grades.cpp"), "class Window;\nnamespace n {\n    class Renderer;\n}\n");
    writeFile(src + QStringLiteral("/api/Worker.cpp"), "#include <QuorixUSB/Gateway.h>\n");
    writeFile(src + QStringLiteral("/ui/Panel.cpp"), "#include \"latex/Renderer.h\"\nclass Window;\n");

    EXPECT_EQ(layerViolations(src), QStringList({
                                        QStringLiteral("api/Worker.cpp: includes QuorixUSB/Gateway.h"),
                                        QStringLiteral("data/Grades.cpp: declares Renderer"),
                                        QStringLiteral("data/Grades.cpp: declares Window"),
                                        QStringLiteral("util/Hub.h: includes ui/toolbar/Window.h"),
                                    }));
}
