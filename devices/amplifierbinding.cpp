// AmplifierBinding: dlopen the library and dlsym each function by its exported name. The
// function pointer types are taken from the library's public header, so a signature that
// changes there no longer compiles here.
#include "amplifierbinding.h"

#include "qjhpx.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <dlfcn.h>
#include <memory>
#include <type_traits>

// Each member has the exact pointer type of the library header's declaration, through decltype,
// and starts null; a null member means the function is not bound.
struct AmplifierBinding::Functions {
    decltype(&::HPXactivateExtended) HPXactivateExtended = nullptr;
    decltype(&::HPXactivate) HPXactivate = nullptr;
    decltype(&::HPXrelease) HPXrelease = nullptr;
    decltype(&::HPXread) HPXread = nullptr;
    decltype(&::HPXsetModeMax) HPXsetModeMax = nullptr;
    decltype(&::HPXsetModeWindow) HPXsetModeWindow = nullptr;
    decltype(&::HPXsetCal) HPXsetCal = nullptr;
    decltype(&::HPXsetZero) HPXsetZero = nullptr;
    decltype(&::HPXDispSetUnit) HPXDispSetUnit = nullptr;
    decltype(&::HPXDispSetNorm) HPXDispSetNorm = nullptr;
    decltype(&::HPXDispSetDPoint) HPXDispSetDPoint = nullptr;
    decltype(&::HPXsetFreq) HPXsetFreq = nullptr;
    decltype(&::HPXswitch) HPXswitch = nullptr;
    decltype(&::HPXsetThreshold) HPXsetThreshold = nullptr;
    decltype(&::HPXsetChannel) HPXsetChannel = nullptr;
    decltype(&::HPXclearBuffer) HPXclearBuffer = nullptr;
    decltype(&::HPXclearMaxValue) HPXclearMaxValue = nullptr;
    decltype(&::HPXDispSetDigits) HPXDispSetDigits = nullptr;
};

namespace {

using Functions = AmplifierBinding::Functions;

// Visits every bound function once, with its exported name and its pointer.
template <typename Visit>
void forEachFunction(Functions &f, Visit visit)
{
    // The names must match the library's exported symbols exactly, since dlsym looks them up by
    // these strings; missing() lists absent ones in this order.
    visit("HPXactivateExtended", f.HPXactivateExtended);
    visit("HPXactivate", f.HPXactivate);
    visit("HPXrelease", f.HPXrelease);
    visit("HPXread", f.HPXread);
    visit("HPXsetModeMax", f.HPXsetModeMax);
    visit("HPXsetModeWindow", f.HPXsetModeWindow);
    visit("HPXsetCal", f.HPXsetCal);
    visit("HPXsetZero", f.HPXsetZero);
    visit("HPXDispSetUnit", f.HPXDispSetUnit);
    visit("HPXDispSetNorm", f.HPXDispSetNorm);
    visit("HPXDispSetDPoint", f.HPXDispSetDPoint);
    visit("HPXsetFreq", f.HPXsetFreq);
    visit("HPXswitch", f.HPXswitch);
    visit("HPXsetThreshold", f.HPXsetThreshold);
    visit("HPXsetChannel", f.HPXsetChannel);
    visit("HPXclearBuffer", f.HPXclearBuffer);
    visit("HPXclearMaxValue", f.HPXclearMaxValue);
    visit("HPXDispSetDigits", f.HPXDispSetDigits);
}

// Every wrapper returns this for an unbound function, the same as the library's failure value.
constexpr int Failed = -1;

// Calls a bound function; -1 when the library does not export it.
template <typename... P, typename... A>
int call(int32_t (*function)(P...), A... arguments)
{
    // P is deduced from the bound pointer's type, and the wrapper's arguments convert to it at the
    // call; a null pointer is never called.
    return function ? function(arguments...) : Failed;
}

} // namespace

QString AmplifierBinding::defaultLibraryName()
{
    // A copy beside the executable wins; otherwise the bare name leaves the search to dlopen's
    // usual library path.
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libqjhpx.so.1"));
    return QFileInfo::exists(beside) ? beside : QStringLiteral("libqjhpx.so.1");
}

// m_functions is allocated here and never reset, so every wrapper can dereference it.
AmplifierBinding::AmplifierBinding() : m_functions(std::make_unique<Functions>()) {}

AmplifierBinding::~AmplifierBinding()
{
    unload();
}

// Nulls every bound pointer before closing the handle, so the wrappers return -1 instead of
// calling into an unmapped library; m_error is kept.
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
    // Any library loaded before is dropped first, so a failed load leaves nothing bound.
    unload();
    // RTLD_NOW resolves the library's own dependencies at load, so an unresolved one fails here
    // with a message instead of later in a call; RTLD_LOCAL keeps its symbols out of the global
    // namespace.
    m_handle = dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        // dlerror's text is taken at once, because the next dl call would replace it.
        m_error = QString::fromLocal8Bit(dlerror());
        return false;
    }
    m_error.clear();
    forEachFunction(*m_functions, [this](const char *name, auto &target) {
        // dlsym returns void*; the cast gives it the member's own pointer type, which the lambda's
        // auto parameter carries.
        target = reinterpret_cast<std::remove_reference_t<decltype(target)>>(dlsym(m_handle, name));
        if (!target)
            m_missing.append(QString::fromLatin1(name));
    });
    // True even when some functions are missing; callers check missing() for that.
    return true;
}

int AmplifierBinding::HPXactivate(int comPort, int bufferSize) { return call(m_functions->HPXactivate, comPort, bufferSize); }
int AmplifierBinding::HPXactivateExtended(int comPort, const ActivationOptions &options)
{
    // The library takes the options record by pointer.
    return call(m_functions->HPXactivateExtended, comPort, &options);
}
int AmplifierBinding::HPXrelease(int comPort) { return call(m_functions->HPXrelease, comPort); }
// The value pointer is passed through unchanged; Amplifier::read supplies it from a reference.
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
