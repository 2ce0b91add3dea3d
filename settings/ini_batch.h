#pragma once
// All or nothing: the INI writes of a batch go into a copy beside the file, and the copy
// replaces the file only when every one of them went through. The platform rewrites a
// whole INI file at each write, so a write that fails half way would cut the file.
#include <cstdint>
#include <string>

struct IniBatchRecord {
  int depth = 0;       // batches begun and not yet ended; an inner one joins the outer
  std::wstring path;   // what the batch was begun with, and CurrentIniPath names after it
  std::wstring file;   // what the batch replaces: where the path's links lead
  std::uint32_t attributes = 0;  // the file's, given back to the copy before it replaces it
  // A read-only file is written as it stands, and refuses as before; so is a file of
  // more than one name, which a replacement would split from its other names.
  bool inPlace = false;
  // A write or the copy failed: the file stays as it was, the batch's later reads meet
  // it, and its later writes are not made.
  bool spoiled = false;
};
extern IniBatchRecord IniBatch;

// The name of the copy beside a file, kept while a batch or a copy is under way: no
// longer than the file's own, so that a path near the limit still has its copy.
std::wstring IniCopyPath(const std::wstring& file);

// Points CurrentIniPath at a copy of the file the path leads to, made now (a copy a
// crash left there goes first), so that every read and write of the batch meets the same
// text. A read-only file, one of several names, or one whose copy's place is taken, is
// written as it stands; when the copy fails, the batch is spoiled from the start.
void BeginIniBatch(const std::wstring& path);
// The outermost end replaces the file with the copy when nothing spoiled the batch, and
// removes the copy otherwise; CurrentIniPath names the path again. True when every write
// of the batch reached the file (so far, for an inner end).
bool EndIniBatch();
// Every INI write reports here; a failed one spoils the open batch.
void NoteIniWrite(bool written);
bool IniBatchSpoiled();

// Copies a file under the copy's name beside where `to` leads, then moves it over that
// file, so that a failing copy never leaves it cut. A copy a crash left goes first; the
// new copy loses a read-only flag before it moves. Where a batch would write the file as
// it stands (its copy's place stays taken, it has several names), so is it copied over,
// and it loses the flag there.
bool CopyIniFileOver(const std::wstring& from, const std::wstring& to);
