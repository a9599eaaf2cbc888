/*
 * Puts names and descriptions on existing controls through the system's annotation service, which
 * the constructor obtains and Set calls for both Name and Describe.
 */
#include "accessible_names.h"

// The GUIDs of oleacc.h are defined here, once.
#include <initguid.h>
#include <oleacc.h>

AccessibleNames::AccessibleNames() {
  comStarted_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  void* services = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IAccPropServices, &services))) {
    services_ = static_cast<IAccPropServices*>(services);
  }
}

AccessibleNames::~AccessibleNames() {
  if (services_ != nullptr) {
    // The service is a COM object, so it goes before the apartment is closed.
    services_->Release();
  }
  if (comStarted_) {
    CoUninitialize();
  }
}

void AccessibleNames::Name(HWND control, const std::wstring& name) {
  Set(control, PROPID_ACC_NAME, name);
}

void AccessibleNames::Describe(HWND control, const std::wstring& description) {
  Set(control, PROPID_ACC_DESCRIPTION, description);
}

void AccessibleNames::Set(HWND control, const MSAAPROPID& property, const std::wstring& text) {
  if (!Available() || control == nullptr) {
    return;
  }
  // The last outcome decides Available: after one refusal, Set returns early and later texts are
  // not tried.
  taken_ = SUCCEEDED(services_->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT),
                                               CHILDID_SELF, property, text.c_str()));
}
