#pragma once
// Small SVG images of one colour each, written to a private folder, so a
// grabbed pixel tells which image was drawn.

#include <QColor>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

class SvgSwatches
{
public:
    // A square of the colour filling the whole 48 x 48 view box.
    QString solid(const QString &name, const QColor &colour)
    {
        return write(
            name, QStringLiteral("<rect x=\"0\" y=\"0\" width=\"48\" height=\"48\" fill=\"%1\"/>").arg(colour.name()));
    }
    // A square of the colour in the middle of the view box only.
    QString centre(const QString &name, const QColor &colour)
    {
        return write(
            name, QStringLiteral("<rect x=\"20\" y=\"20\" width=\"8\" height=\"8\" fill=\"%1\"/>").arg(colour.name()));
    }
    // A file that is not an SVG image.
    QString broken(const QString &name)
    {
        const QString path = m_dir.filePath(name + QStringLiteral(".svg"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("this is not an image");
        return path;
    }

private:
    QString write(const QString &name, const QString &body)
    {
        const QString path = m_dir.filePath(name + QStringLiteral(".svg"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\" "
                                      "viewBox=\"0 0 48 48\">%1</svg>")
                           .arg(body)
                           .toUtf8());
        }
        return path;
    }

    QTemporaryDir m_dir;
};
