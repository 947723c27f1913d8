// AmplifierBinding: dlopen the library and dlsym each function by its exported name. The
// function pointer types follow the library's C interface: 32-bit integers, doubles and
// the 16-byte activation record, C calling convention.
#include "amplifierbinding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <dlfcn.h>
#include <memory>

static_assert(sizeof(ActivationOptions) == 16, "the library reads the record as four 32-bit integers");

struct AmplifierBinding::Functions {
    int32_t (*HPXactivateExtended)(int32_t, const ActivationOptions *) = nullptr;
    int32_t (*HPXactivate)(int32_t, int32_t) = nullptr;
    int32_t (*HPXrelease)(int32_t) = nullptr;
    int32_t (*HPXread)(int32_t, double *) = nullptr;
    int32_t (*HPXsetModeMax)(int32_t, int32_t) = nullptr;
    int32_t (*HPXsetModeWindow)(int32_t, int32_t) = nullptr;
    int32_t (*HPXsetCal)(int32_t) = nullptr;
    int32_t (*HPXsetZero)(int32_t) = nullptr;
    int32_t (*HPXDispSetUnit)(int32_t, int32_t) = nullptr;
    int32_t (*HPXDispSetNorm)(int32_t, double) = nullptr;
    int32_t (*HPXDispSetDPoint)(int32_t, int32_t) = nullptr;
    int32_t (*HPXsetFreq)(int32_t, double) = nullptr;
    int32_t (*HPXswitch)(int32_t, int32_t) = nullptr;
    int32_t (*HPXsetThreshold)(int32_t, double, double) = nullptr;
    int32_t (*HPXsetChannel)(int32_t, int32_t) = nullptr;
    int32_t (*HPXclearBuffer)(int32_t) = nullptr;
    int32_t (*HPXclearMaxValue)(int32_t) = nullptr;
    int32_t (*HPXDispSetDigits)(int32_t, int32_t) = nullptr;
};

namespace {

using Functions = AmplifierBinding::Functions;

template <typename F>
void bind(void *handle, const char *name, F &target, QStringList &missing)
{
    target = reinterpret_cast<F>(dlsym(handle, name));
    if (!target)
        missing.append(QString::fromLatin1(name));
}

constexpr int Failed = -1;

// Calls a bound function; -1 when the library does not export it.
template <typename... P, typename... A>
int call(int32_t (*function)(P...), A... arguments)
{
    return function ? function(arguments...) : Failed;
}

} // namespace

QString AmplifierBinding::defaultLibraryName()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libqjhpx.so.1"));
    return QFileInfo::exists(beside) ? beside : QStringLiteral("libqjhpx.so.1");
}

QStringList AmplifierBinding::functionNames()
{
    return {QStringLiteral("HPXactivateExtended"), QStringLiteral("HPXactivate"), QStringLiteral("HPXrelease"),
            QStringLiteral("HPXread"), QStringLiteral("HPXsetModeMax"), QStringLiteral("HPXsetModeWindow"),
            QStringLiteral("HPXsetCal"), QStringLiteral("HPXsetZero"), QStringLiteral("HPXDispSetUnit"),
            QStringLiteral("HPXDispSetNorm"), QStringLiteral("HPXDispSetDPoint"), QStringLiteral("HPXsetFreq"),
            QStringLiteral("HPXswitch"), QStringLiteral("HPXsetThreshold"), QStringLiteral("HPXsetChannel"),
            QStringLiteral("HPXclearBuffer"), QStringLiteral("HPXclearMaxValue"), QStringLiteral("HPXDispSetDigits")};
}

AmplifierBinding::AmplifierBinding() : m_functions(std::make_unique<Functions>()) {}

AmplifierBinding::~AmplifierBinding()
{
    unload();
}

void AmplifierBinding::unload()
{
    *m_functions = Functions{};
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
    m_missing.clear();
}

bool AmplifierBinding::load(const QString &library)
{
    unload();
    m_handle = dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        m_error = QString::fromLocal8Bit(dlerror());
        return false;
    }
    m_error.clear();
    Functions &f = *m_functions;
    bind(m_handle, "HPXactivateExtended", f.HPXactivateExtended, m_missing);
    bind(m_handle, "HPXactivate", f.HPXactivate, m_missing);
    bind(m_handle, "HPXrelease", f.HPXrelease, m_missing);
    bind(m_handle, "HPXread", f.HPXread, m_missing);
    bind(m_handle, "HPXsetModeMax", f.HPXsetModeMax, m_missing);
    bind(m_handle, "HPXsetModeWindow", f.HPXsetModeWindow, m_missing);
    bind(m_handle, "HPXsetCal", f.HPXsetCal, m_missing);
    bind(m_handle, "HPXsetZero", f.HPXsetZero, m_missing);
    bind(m_handle, "HPXDispSetUnit", f.HPXDispSetUnit, m_missing);
    bind(m_handle, "HPXDispSetNorm", f.HPXDispSetNorm, m_missing);
    bind(m_handle, "HPXDispSetDPoint", f.HPXDispSetDPoint, m_missing);
    bind(m_handle, "HPXsetFreq", f.HPXsetFreq, m_missing);
    bind(m_handle, "HPXswitch", f.HPXswitch, m_missing);
    bind(m_handle, "HPXsetThreshold", f.HPXsetThreshold, m_missing);
    bind(m_handle, "HPXsetChannel", f.HPXsetChannel, m_missing);
    bind(m_handle, "HPXclearBuffer", f.HPXclearBuffer, m_missing);
    bind(m_handle, "HPXclearMaxValue", f.HPXclearMaxValue, m_missing);
    bind(m_handle, "HPXDispSetDigits", f.HPXDispSetDigits, m_missing);
    return true;
}

int AmplifierBinding::HPXactivate(int comPort, int bufferSize) { return call(m_functions->HPXactivate, comPort, bufferSize); }
int AmplifierBinding::HPXactivateExtended(int comPort, const ActivationOptions &options)
{
    return call(m_functions->HPXactivateExtended, comPort, &options);
}
int AmplifierBinding::HPXrelease(int comPort) { return call(m_functions->HPXrelease, comPort); }
int AmplifierBinding::HPXread(int comPort, double *value) { return call(m_functions->HPXread, comPort, value); }
int AmplifierBinding::HPXsetModeMax(int comPort, int flag) { return call(m_functions->HPXsetModeMax, comPort, flag); }
int AmplifierBinding::HPXsetModeWindow(int comPort, int flag) { return call(m_functions->HPXsetModeWindow, comPort, flag); }
int AmplifierBinding::HPXsetCal(int comPort) { return call(m_functions->HPXsetCal, comPort); }
int AmplifierBinding::HPXsetZero(int comPort) { return call(m_functions->HPXsetZero, comPort); }
int AmplifierBinding::HPXDispSetUnit(int comPort, int unit) { return call(m_functions->HPXDispSetUnit, comPort, unit); }
int AmplifierBinding::HPXDispSetNorm(int comPort, double norm) { return call(m_functions->HPXDispSetNorm, comPort, norm); }
int AmplifierBinding::HPXDispSetDPoint(int comPort, int position) { return call(m_functions->HPXDispSetDPoint, comPort, position); }
int AmplifierBinding::HPXDispSetDigits(int comPort, int digits) { return call(m_functions->HPXDispSetDigits, comPort, digits); }
int AmplifierBinding::HPXsetFreq(int comPort, double hz) { return call(m_functions->HPXsetFreq, comPort, hz); }
int AmplifierBinding::HPXswitch(int comPort, int flag) { return call(m_functions->HPXswitch, comPort, flag); }
int AmplifierBinding::HPXsetThreshold(int comPort, double first, double second)
{
    return call(m_functions->HPXsetThreshold, comPort, first, second);
}
int AmplifierBinding::HPXsetChannel(int comPort, int channel) { return call(m_functions->HPXsetChannel, comPort, channel); }
int AmplifierBinding::HPXclearBuffer(int comPort) { return call(m_functions->HPXclearBuffer, comPort); }
int AmplifierBinding::HPXclearMaxValue(int comPort) { return call(m_functions->HPXclearMaxValue, comPort); }
