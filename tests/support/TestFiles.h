#pragma once
// Writes a fixture file byte for byte, failing the running test if it cannot.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

inline void WriteTestFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}
