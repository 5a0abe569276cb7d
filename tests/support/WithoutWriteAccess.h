#pragma once

#include "platform/SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <memory>
#include <unistd.h>

// The settings file at `path` made read-only and opened as its user would open it then (the
// folder stays writable). Root passes every permission check, so under root the opening runs
// as "nobody"; the file stays open read-only afterwards.
inline std::unique_ptr<SettingsStore> openWithoutWriteAccess(const QString &path)
{
    const auto readable = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
    if (!QFile::setPermissions(path, readable))
        qFatal("cannot make %s read-only", qPrintable(path));
    const bool root = geteuid() == 0;
    if (root) {
        // The stand-in user must reach the folder and keep the write-ahead index there.
        const auto everyone = readable | QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther
                              | QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
        QFile::setPermissions(QFileInfo(path).absolutePath(), everyone);
        if (seteuid(65534) != 0)
            qFatal("cannot act as nobody");
    }
    std::unique_ptr<SettingsStore> store;
    std::exception_ptr failure;
    try {
        store = SettingsStore::open(path);
    } catch (...) {
        failure = std::current_exception();
    }
    if (root && seteuid(0) != 0)
        qFatal("cannot act as root again");
    if (failure)
        std::rethrow_exception(failure);
    return store;
}
