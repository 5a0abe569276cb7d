#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// Files under tests/data; TEST_DATA_DIR comes with every test executable.

// The bytes of a file, e.g. "kline/futures-daily.txt"; a missing one stops the run.
inline QByteArray fixture(const QString &path)
{
    QFile file(QStringLiteral(TEST_DATA_DIR) + u'/' + path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(path));
    return file.readAll();
}

// A compact-history vector: an encoded payload and the rows it stands for.
struct CompactVector
{
    QString payload;
    QJsonArray rows;
};

// A vector of "compact-history/", by file name.
inline CompactVector compactVector(const QString &name)
{
    const QJsonObject object = QJsonDocument::fromJson(fixture(QStringLiteral("compact-history/") + name)).object();
    return {object.value(u"payload").toString(), object.value(u"rows").toArray()};
}

// The file names of every vector, sorted.
inline QStringList compactVectorNames()
{
    const QDir dir(QStringLiteral(TEST_DATA_DIR "/compact-history"));
    return dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
}
