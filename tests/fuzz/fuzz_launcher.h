#pragma once
// The launcher's state for the targets that run feature code, and the install they share.
#include <string>

#include "tests/fuzz/fuzz_support.h"
#include "tests/launcher_state.h"

namespace fuzz {

const std::wstring kInstallKey = kTestInstallKey;
const std::wstring kInstall = L"C:\\Games\\Q4\\";

// The launcher's state fresh for an input, and the stand-in fresh after it.
struct FreshInput : FreshStandInAfter {
  FreshInput() { ResetLauncherState(); }
};

// An install registered at kInstall, whose folder exists.
inline void RegisterInstall() { RegisterTestInstall(kInstall); }

}  // namespace fuzz
