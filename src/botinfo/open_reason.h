// Why a bot file cannot be opened, in the words botinfo prints after "cannot open".
#pragma once

#include <string>
#include <system_error>

namespace botinfo {

// Why the bot file that fileName names cannot be opened. fileName is as given; the file
// looked at is the one without the spaces at its ends, as the viewer opens it:
//   "the path is empty"            nothing is left once the spaces are taken off
//   "there is no such file"        also when a folder on the way is missing or a file; with
//                                  a word on the spaces when only the name with them exists
//   "permission denied"            the file may not be read, or a folder on the way not
//                                  searched
//   "the name is too long"
//   "it is a folder"
//   "it is a device or a pipe, not a file"
// and otherwise the system's own words.
std::string WhyNotOpen(const std::string& fileName);

// The same words for the file at path exactly as given, spaces at its ends included: for a
// file opened by its name as given (a --files-from list). Also "it cannot be read" when it
// opens now.
std::string WhyNotOpenPath(const std::string& path);

// The words for what the system said when a file could not be looked at or opened.
std::string ReasonText(std::error_code error);
std::string ReasonText(int error);  // a system error number

#ifdef _WIN32
// Whether path opens as a device (NUL, CON, COM1), which is no file on a disk though a
// name of it is found in every folder.
bool IsDevice(const std::wstring& path);
#endif

}  // namespace botinfo
