#pragma once
// The recognition tables as the game's makers gave them, written out again for the tests
// that hold the launcher's own tables to them (a unit case row by row, the card fuzz
// target's expectations).
#include "display/presets.h"

struct KnownCardRow {
  const wchar_t* name;  // none: a row of the id alone
  const wchar_t* deviceId;
  PresetTier tier;
};
inline constexpr KnownCardRow kKnownCardRows[] = {
    {L"NVIDIA GeForce GTX TITAN X", L"17C2", 5}, {L"NVIDIA GeForce GTX 980", L"13C0", 5},
    {nullptr, L"13C2", 5}, {nullptr, L"1401", 5}, {nullptr, L"6658", 5},
    {nullptr, L"6810", 5}, {nullptr, L"6798", 3}};

struct CardFamilyRow {
  const wchar_t* text;
  PresetTier tier;
};
inline constexpr CardFamilyRow kCardFamilyRows[] = {
    {L"GTX TITAN X", 5}, {L"GTX 980", 5}, {L"GTX 970", 5}, {L"GTX 960", 5}, {L"GTX 950", 5},
    {L"GTX 880", 5},     {L"GTX 870", 5}, {L"GTX 860", 3}, {L"GTX 850", 3}, {L"GTX 780", 3},
    {L"GTX 770", 3},     {L"GTX 760", 3}, {L"GTX 690", 3}, {L"GTX 680", 3}, {L"GTX 670", 3},
    {L"GTX 660", 2},     {L"GTX 650", 2}, {L"GT 620", 2},  {L"GTX 580", 2}, {L"GTX 570", 2},
    {L"GTX 560", 2},     {L"GTX 550", 2}, {L"R9 Fury X", 5}, {L"R9 Fury", 5}, {L"R9 390", 5},
    {L"R9 380", 5},      {L"R9 300", 5},  {L"R9 200", 5},  {L"R7 300", 3},  {L"R7 200", 2},
    {L"Radeon HD 7900", 2}, {L"Radeon HD 7800", 2}, {L"Radeon HD 7700", 2},
    {L"Radeon HD 7600", 2}, {L"Intel HD", 1}, {L"Intel(R) HD", 1}};
