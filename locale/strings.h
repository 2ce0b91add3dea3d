#pragma once
// Localised texts: number n of the block chosen by LanguageIndex (the TEXT_ numbers).
#include "platform/types.h"
#include "resources/resource_ids.h"

extern int LanguageIndex;

// The shared buffer of 260 characters; the next call overwrites it.
const wchar_t* LoadLocalString(int number);
// The same as a list entry shows a control's text: without its mnemonic, which is an
// ampersand before a letter ("&&" an ampersand itself), or in Chinese and Japanese a
// letter in brackets after the text, "(&L)", which goes whole.
const wchar_t* LoadLocalStringWithoutMnemonic(int number);
int LoadLocalStringInto(platform::ModuleHandle module, int number, wchar_t* buffer);
