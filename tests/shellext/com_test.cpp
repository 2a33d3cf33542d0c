// The COM rules every class of the extension keeps: each of its interfaces is found by its
// IID, through any other; IUnknown is one and the same pointer whichever interface asks; an
// interface it does not have is E_NOINTERFACE with a null pointer.
#include <gtest/gtest.h>

#include <ocidl.h>
#include <propsys.h>
#include <shobjidl.h>
#include <thumbcache.h>

#include <vector>

#include "explorer.h"
#include "registered.h"
#include "shellext/class_ids.h"

namespace {

using explorer::Com;

struct ClassCase {
    const char* name;
    std::vector<IID> interfaces;
    HRESULT (*make)(Com<IUnknown>&);
};

void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.name; }

HRESULT MakeThumbnailProvider(Com<IUnknown>& out) {
    return explorer::CreateHandler(shellext::kThumbnailSlot, out);
}

HRESULT MakePreviewHandler(Com<IUnknown>& out) {
    return explorer::CreateHandler(shellext::kPreviewSlot, out);
}

HRESULT MakeClassFactory(Com<IUnknown>& out) {
    return CoGetClassObject(shellext::kThumbnailProviderClsid, CLSCTX_INPROC_SERVER, nullptr,
                            __uuidof(IUnknown), out.put_void());
}

const ClassCase kClasses[] = {
    {"ThumbnailProvider",
     {__uuidof(IInitializeWithStream), __uuidof(IThumbnailProvider)},
     MakeThumbnailProvider},
    {"PreviewHandler",
     {__uuidof(IPreviewHandler), __uuidof(IInitializeWithStream), __uuidof(IObjectWithSite),
      __uuidof(IOleWindow), __uuidof(IPreviewHandlerVisuals)},
     MakePreviewHandler},
    {"ClassFactory", {__uuidof(IClassFactory)}, MakeClassFactory},
};

class ComRules : public testing::TestWithParam<ClassCase> {};

TEST_P(ComRules, QueryInterface) {
    ASSERT_TRUE(explorer::Registered());
    Com<IUnknown> object;
    ASSERT_HRESULT_SUCCEEDED(GetParam().make(object));
    for (const IID& from : GetParam().interfaces) {
        Com<IUnknown> through;
        ASSERT_EQ(object->QueryInterface(from, through.put_void()), S_OK);
        ASSERT_TRUE(through);
        for (const IID& to : GetParam().interfaces) {
            Com<IUnknown> other;
            EXPECT_EQ(through->QueryInterface(to, other.put_void()), S_OK);
            EXPECT_TRUE(other);
        }
        Com<IUnknown> identity;
        ASSERT_EQ(through->QueryInterface(__uuidof(IUnknown), identity.put_void()), S_OK);
        EXPECT_EQ(identity.get(), object.get()) << "IUnknown is the object's identity";
    }
    // One the class does not have: IStream, and IClassFactory or IThumbnailProvider where it
    // is not the class's.
    for (const IID& missing : {__uuidof(IStream), __uuidof(IClassFactory),
                               __uuidof(IThumbnailProvider)}) {
        bool has = false;
        for (const IID& iid : GetParam().interfaces) has = has || iid == missing;
        if (has) continue;
        void* got = reinterpret_cast<void*>(1);
        EXPECT_EQ(object->QueryInterface(missing, &got), E_NOINTERFACE);
        EXPECT_EQ(got, nullptr);
    }
    EXPECT_EQ(object->QueryInterface(__uuidof(IUnknown), nullptr), E_POINTER);
}

INSTANTIATE_TEST_SUITE_P(Classes, ComRules, testing::ValuesIn(kClasses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
