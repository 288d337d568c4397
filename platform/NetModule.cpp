#include "platform/NetModule.h"

#include "platform/CodeSignature.h"
#include "platform/UrlDownload.h"

#include "platform/FileReplace.h"
#include "platform/TextFile.h"

#include <QFile>

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace {

struct LoadedModule {
    const NetEntries* entries = nullptr;
    QString why;
};

// The program's own folder first, then the build folder, where the tests find
// it. Always by a whole path: a name alone would be looked up on the library
// path.
void* OpenModule()
{
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (!failed)
        if (void* handle = dlopen((self.parent_path() / kNetModuleFile).c_str(), RTLD_NOW | RTLD_LOCAL))
            return handle;
    return dlopen((std::filesystem::path(MORVAN_NET_MODULE_DIR) / kNetModuleFile).c_str(), RTLD_NOW | RTLD_LOCAL);
}

LoadedModule Load()
{
    void* handle = OpenModule();
    if (!handle)
        return {nullptr, QStringLiteral("the network module %1 cannot be loaded: %2")
                             .arg(QLatin1String(kNetModuleFile), QString::fromLocal8Bit(dlerror()))};
    using EntriesFunction = const NetEntries* (*)();
    const auto entriesOf = reinterpret_cast<EntriesFunction>(dlsym(handle, "MorvanNetEntries"));
    const NetEntries* entries = entriesOf ? entriesOf() : nullptr;
    if (!entries || entries->size != sizeof(NetEntries) || entries->version != kNetEntriesVersion || !entries->download ||
        !entries->verify)
        return {nullptr, QStringLiteral("the network module %1 does not belong to this program")
                             .arg(QLatin1String(kNetModuleFile))};
    return {entries, {}};
}

// The module's entries, loaded at the first call. Null when it can't be loaded
// or does not fit, with the reason in why.
const NetEntries* LoadNetModule(QString* why)
{
    static const LoadedModule loaded = Load();
    if (!loaded.entries && why)
        *why = loaded.why;
    return loaded.entries;
}

} // namespace

bool DownloadUrlToFile(const QUrl& url, const QString& path, int timeoutMs,
                       const std::function<void(qint64, qint64)>& progress, QString* error)
{
    const NetEntries* net = LoadNetModule(error);
    if (!net || !net->download(url, path, timeoutMs, progress, error))
        return false;
    std::string cause;
    if (!SyncFolderOf(QFile::encodeName(path).toStdString(), &cause)) // the file is in place all the same
        TellFolderNotSynced(path, QString::fromLocal8Bit(cause.data(), qsizetype(cause.size())));
    return true;
}

bool VerifyDetachedSignature(const QByteArray& content, const QByteArray& signature, const QString& publicKeyPem,
                             QString* why)
{
    const NetEntries* net = LoadNetModule(why);
    return net && net->verify(content, signature, publicKeyPem, why);
}
