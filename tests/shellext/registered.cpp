#include "registered.h"

#include <gtest/gtest.h>

#include "explorer.h"
#include "shellext/class_ids.h"

namespace explorer {
namespace {

bool gRegistered = false;

class RegisteredEnvironment : public testing::Environment {
public:
    void SetUp() override {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        ASSERT_EQ(Regsvr32(DllPath(), false), DWORD{0}) << "regsvr32 failed";
        MirrorToMachine();
        gRegistered = HandlerFor(shellext::kThumbnailSlot) == shellext::kThumbnailProviderClsid &&
                      HandlerFor(shellext::kPreviewSlot) == shellext::kPreviewHandlerClsid;
    }
    void TearDown() override {
        RemoveMirror();
        Regsvr32(DllPath(), true);
        CoUninitialize();
    }
};

[[maybe_unused]] const auto* const kEnvironment =
    testing::AddGlobalTestEnvironment(new RegisteredEnvironment);

}  // namespace

bool Registered() { return gRegistered; }

}  // namespace explorer
