// The shared library loads on its own and its C names resolve; internals stay hidden.
#include <gtest/gtest.h>

#include <cstdint>
#include <dlfcn.h>

namespace {

TEST(SharedLibrary, LoadsAndResolvesItsFunctionsOnly)
{
    void *library = dlopen(QJHPX_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using Version = int32_t (*)();
    const auto version = reinterpret_cast<Version>(dlsym(library, "HPXversion"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version(), 65578);
    using Release = int32_t (*)(int32_t);
    const auto release = reinterpret_cast<Release>(dlsym(library, "HPXrelease"));
    ASSERT_NE(release, nullptr);
    EXPECT_EQ(release(5), 0);
    EXPECT_EQ(dlsym(library, "_ZN5qjhpx8Lifecycle8activateEiPK17ActivationOptions"), nullptr);
    EXPECT_EQ(dlsym(library, "_ZN7commap10devicePathEi"), nullptr);
    dlclose(library);
}

} // namespace
