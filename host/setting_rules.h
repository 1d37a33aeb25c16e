// The checks the preferences dialog makes on what it stores, applied to a value given to
// `mdlx settings NAME VALUE`, so that the terminal cannot store what the dialog would refuse
// or store differently.
#pragma once

#include <string>

namespace mdlx::cli {

// Checks `*value` (the text given for the setting `name`) and puts it in the form the
// dialog stores: LastPrecision a finite number from 0 to 1e10; OutputLocationDir a Windows
// folder ending with a backslash (a native path is taken through the drive table); the
// dialog's option buttons and check boxes one of their values. False with *error when the
// dialog would refuse the value. Settings the dialog does not show pass unchanged.
bool normaliseSetting(const std::string& name, std::string* value, std::string* error);

}  // namespace mdlx::cli
