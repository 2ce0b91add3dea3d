/*
 * Holds the one path shared by typed INI calls and batches.
 */
#include "settings/current_ini.h"

// Code that repoints it briefly must restore it.
std::wstring CurrentIniPath;
