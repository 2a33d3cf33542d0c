#include "shellext/com_base.h"

namespace shellext {
namespace {

HINSTANCE gInstance = nullptr;
long gLocks = 0;

class ClassFactory final : public ComObject<ClassFactory, IClassFactory> {
public:
    explicit ClassFactory(CreateInstanceFn create) : create_(create) {}

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        return outer ? CLASS_E_NOAGGREGATION : create_(riid, ppv);
    }

    STDMETHODIMP LockServer(BOOL lock) override {
        if (lock)
            LockModule();
        else
            UnlockModule();
        return S_OK;
    }

private:
    CreateInstanceFn create_;
};

}  // namespace

HINSTANCE ModuleInstance() { return gInstance; }
void SetModuleInstance(HINSTANCE instance) { gInstance = instance; }
void LockModule() { InterlockedIncrement(&gLocks); }
void UnlockModule() { InterlockedDecrement(&gLocks); }
long ModuleLocks() { return InterlockedCompareExchange(&gLocks, 0, 0); }

HRESULT CreateClassFactory(CreateInstanceFn create, REFIID riid, void** ppv) {
    return CreateObject<ClassFactory>(riid, ppv, create);
}

}  // namespace shellext
