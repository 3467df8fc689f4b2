/*
 * Binds the Rolvo library at run time behind one process-wide RolvoLibrary and adds helpers that
 * read options as text. Each method forwards through Call, which answers ROLVO_ERR_EXCEPTION for a
 * missing entry and records why in a thread-local string. The next call that reaches the library
 * clears that string. GetOption answers the global error keys itself while the string is set or
 * the option entry is missing, using buffer-and-size form. RolvoOption uses that form to retry
 * once with a larger buffer.
 */
#include "RolvoLibrary.h"

#include "RuntimeLibrary.h"

#include <QByteArray>
#include <QStringList>

#include <cstring>
#include <string>

namespace Ombrix::DeviceDriver::Rolvo {

namespace {

// Why the calling thread's last call could not reach the library; empty
// after a call that did. Answers "LastErrorText" while it is set.
thread_local std::string missingLibraryError;

// A null key is never an error key, so strcmp is never given null.
bool IsLastErrorKey(const char* key)
{
    return key && (std::strcmp(key, "LastErrorText") == 0 || std::strcmp(key, "LastErrorNumber") == 0);
}

std::unique_ptr<RolvoLibrary>& TheInstance()
{
    static std::unique_ptr<RolvoLibrary> instance;
    return instance;
}

// Encodes the text as UTF-8.
QByteArray Latin(const QString& text)
{
    return text.toUtf8();
}

} // namespace

struct RolvoLibrary::Bindings
{
    explicit Bindings(const QString& baseName) : library(baseName)
    {
        getOption = library.Resolve<decltype(getOption)>("ROLVO_GetOption");
        setOption = library.Resolve<decltype(setOption)>("ROLVO_SetOption");
        isChartInserted = library.Resolve<decltype(isChartInserted)>("ROLVO_IsChartInserted");
        moveHome = library.Resolve<decltype(moveHome)>("ROLVO_MoveHome");
    }

    template <class Function, class... Args>
    ROLVO_Result Call(Function function, const char* symbol, Args... args)
    {
        // As with the Dialto binding, IsLoaded decides whether the message names the missing entry
        // or repeats the loader's error.
        if (!function) {
            missingLibraryError = library.IsLoaded()
                                      ? QString("entry point missing: %1 in %2").arg(symbol, library.BaseName()).toStdString()
                                      : library.ErrorText().toStdString();
            return ROLVO_ERR_EXCEPTION;
        }
        missingLibraryError.clear();
        return function(args...);
    }

    Kalvex::RuntimeLibrary library;
    decltype(&::ROLVO_GetOption) getOption;
    decltype(&::ROLVO_SetOption) setOption;
    decltype(&::ROLVO_IsChartInserted) isChartInserted;
    decltype(&::ROLVO_MoveHome) moveHome;
};

RolvoLibrary::RolvoLibrary(const QString& baseName) : bindings(std::make_unique<Bindings>(baseName)) {}

RolvoLibrary::~RolvoLibrary() = default;

RolvoLibrary& RolvoLibrary::Instance()
{
    // The static initializer runs once with the base name "Ulo_Rolvo"; the null check keeps an
    // instance that was already installed.
    static const bool created = [] {
        if (!TheInstance())
            TheInstance().reset(new RolvoLibrary("Ulo_Rolvo"));
        return true;
    }();
    Q_UNUSED(created);
    return *TheInstance();
}

void RolvoLibrary::ReloadForTesting(const QString& baseName)
{
    // Creating the default first means later Instance calls return this replacement. Earlier
    // references refer to the destroyed object.
    Instance();
    TheInstance().reset(new RolvoLibrary(baseName));
}

bool RolvoLibrary::Loaded() const
{
    return bindings->library.IsLoaded();
}

ROLVO_Result RolvoLibrary::GetOption(const char* device, const char* key, char* buffer, uint32_t* size)
{
    // Only global reads (null device) of the error keys are answered locally, and only while an
    // error is recorded or the entry is missing.
    if (!device && IsLastErrorKey(key) && (!missingLibraryError.empty() || !bindings->getOption)) {
        // Reading the last error must not count as a call that reached the library.
        const std::string answer = std::strcmp(key, "LastErrorText") == 0
                                       ? missingLibraryError
                                       : std::to_string(unsigned(ROLVO_ERR_EXCEPTION));
        // size is both the input capacity and the output length, so it is required.
        if (!size)
            return ROLVO_ERR_INVALID_ARGUMENT;
        // The needed size counts the terminating NUL, so an empty error text needs 1 byte.
        const uint32_t needed = uint32_t(answer.size() + 1);
        // A null buffer or a short capacity reports the needed size without writing anything, so
        // the caller can allocate and retry.
        if (!buffer || *size < needed) {
            *size = needed;
            return ROLVO_ERR_BAD_BUFFER;
        }
        std::memcpy(buffer, answer.c_str(), needed);
        *size = needed;
        return ROLVO_OK;
    }
    // At this point no error is recorded and getOption is non-null, so the library's own last
    // error is read directly.
    if (!device && IsLastErrorKey(key))
        return bindings->getOption(device, key, buffer, size);
    return bindings->Call(bindings->getOption, "ROLVO_GetOption", device, key, buffer, size);
}

ROLVO_Result RolvoLibrary::SetOption(const char* device, const char* key, const char* value)
{
    return bindings->Call(bindings->setOption, "ROLVO_SetOption", device, key, value);
}

ROLVO_Result RolvoLibrary::IsChartInserted(const char* device, int32_t* inserted)
{
    return bindings->Call(bindings->isChartInserted, "ROLVO_IsChartInserted", device, inserted);
}

ROLVO_Result RolvoLibrary::MoveHome(const char* device)
{
    return bindings->Call(bindings->moveHome, "ROLVO_MoveHome", device);
}

QString RolvoOption(const QString& device, const QString& key, ROLVO_Result* code)
{
    RolvoLibrary& rolvo = RolvoLibrary::Instance();
    const QByteArray path = Latin(device);
    // An empty device becomes null, which selects the global options, including the error keys
    // handled in GetOption.
    const char* target = device.isEmpty() ? nullptr : path.constData();
    const QByteArray name = Latin(key);
    QByteArray buffer(256, '\0');
    uint32_t size = uint32_t(buffer.size());
    ROLVO_Result result = rolvo.GetOption(target, name.constData(), buffer.data(), &size);
    // Retries once, and only when the reported size exceeds the buffer and stays under 1 MiB. For
    // example, a 300-byte value reports 300, gets a 300-byte buffer and a second call.
    if (result == ROLVO_ERR_BAD_BUFFER && size > uint32_t(buffer.size()) && size < 1024 * 1024) {
        buffer = QByteArray(qsizetype(size), '\0');
        result = rolvo.GetOption(target, name.constData(), buffer.data(), &size);
    }
    if (code)
        *code = result;
    if (result != ROLVO_OK)
        return QString();
    // qstrnlen bounds the text by the buffer size, so an unterminated answer still ends there.
    return QString::fromUtf8(buffer.constData(), qsizetype(qstrnlen(buffer.constData(), size_t(buffer.size()))));
}

QString RolvoLastError()
{
    // Gives "<text> - <number>"; a failed read leaves its part empty.
    return RolvoOption(QString(), "LastErrorText") + " - " + RolvoOption(QString(), "LastErrorNumber");
}

QString RolvoLibraryVersion()
{
    QStringList parts;
    for (const char* key : {"VersionMajor", "VersionMinor", "VersionRevision", "VersionBuild"}) {
        ROLVO_Result code = ROLVO_OK;
        const QString part = RolvoOption(QString(), key, &code);
        if (code != ROLVO_OK)
            return QString();
        parts << part;
    }
    return QString("%1.%2.%3.%4").arg(parts[0], parts[1], parts[2], parts[3]);
}

} // namespace Ombrix::DeviceDriver::Rolvo
