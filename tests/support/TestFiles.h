#pragma once
// Writes a fixture file byte for byte, failing the running test if it
// cannot; counts the files the test process holds open.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

/// A folder or file the build names for the test in its environment (ctest
/// sets it). Paths come this way rather than compiled in, so the test's
/// object does not depend on where the clone is and the compiler cache
/// serves every clone.
inline QString PathFromEnvironment(const char* variable)
{
    const QString path = qEnvironmentVariable(variable);
    if (path.isEmpty())
        qFatal("%s is not set: run the test through ctest", variable);
    return path;
}

inline void WriteTestFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

/// How many file descriptors the process holds: a reader that failed must
/// leave it where it was.
inline qsizetype OpenDescriptorCount()
{
    return QDir(QStringLiteral("/proc/self/fd"))
        .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
        .size();
}
