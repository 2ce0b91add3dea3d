#pragma once
// All or nothing: the INI writes of a batch go into a copy beside the file, and the copy
// replaces the file only when every one of them went through. The platform rewrites a
// whole INI file at each write, so a write that fails half way would cut the file.
#include <cstdint>
#include <string>

struct IniBatchRecord {
  int depth = 0;       // batches begun and not yet ended; an inner one joins the outer
  std::wstring file;   // what the batch replaces
  std::uint32_t attributes = 0;  // the file's, given back to the copy before it replaces it
  bool inPlace = false;  // a read-only file is written as it stands, and refuses as before
  // A write or the copy failed: the file stays as it was, the batch's later reads meet
  // it, and its later writes are not made.
  bool spoiled = false;
};
extern IniBatchRecord IniBatch;

// The name of the copy beside a file, kept while a batch or a copy is under way.
std::wstring IniCopyPath(const std::wstring& file);

// Points CurrentIniPath at a copy of the file, made now (a copy a crash left there goes
// first), so that every read and write of the batch meets the same text. A read-only
// file, or one whose copy's place is taken, is written as it stands; when the copy
// fails, the batch is spoiled from the start.
void BeginIniBatch(const std::wstring& file);
// The outermost end replaces the file with the copy when nothing spoiled the batch, and
// removes the copy otherwise; CurrentIniPath names the file again.
void EndIniBatch();
// Every INI write reports here; a failed one spoils the open batch.
void NoteIniWrite(bool written);
bool IniBatchSpoiled();

// Copies a file under the copy's name beside `to`, then moves it over `to`, so that a
// failing copy never leaves `to` cut. The copy loses a read-only flag before it moves.
bool CopyIniFileOver(const std::wstring& from, const std::wstring& to);
