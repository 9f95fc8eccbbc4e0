/*
 * Turns error codes into fixed reason texts by a linear scan of a table of portable errno
 * conditions. The one-argument overloads work together: the int form wraps its value as a
 * generic-category code and hands it to the error_code form, so both give the same text for the
 * same errno value. A value the table lacks, or any code outside the generic category, yields a
 * text that carries the bare number.
 */
#include "base/error_text.h"

#include <cerrno>

namespace brontel {

namespace {

// Pairs a portable condition with its text; the table is scanned in order and the first entry
// whose value matches wins.
struct Reason {
  std::errc code;
  const char* text;
};

// The reasons the platform layers report, worded once for every host.
constexpr Reason kReasons[] = {
    {std::errc::operation_not_permitted, "Operation not permitted"},
    {std::errc::no_such_file_or_directory, "No such file or directory"},
    {std::errc::io_error, "Input/output error"},
    {std::errc::bad_file_descriptor, "Bad file descriptor"},
    {std::errc::not_enough_memory, "Cannot allocate memory"},
    {std::errc::permission_denied, "Permission denied"},
    {std::errc::device_or_resource_busy, "Device or resource busy"},
    {std::errc::file_exists, "File exists"},
    {std::errc::cross_device_link, "Invalid cross-device link"},
    {std::errc::no_such_device, "No such device"},
    {std::errc::not_a_directory, "Not a directory"},
    {std::errc::is_a_directory, "Is a directory"},
    {std::errc::invalid_argument, "Invalid argument"},
    {std::errc::too_many_files_open, "Too many open files"},
    {std::errc::file_too_large, "File too large"},
    {std::errc::no_space_on_device, "No space left on device"},
    {std::errc::read_only_file_system, "Read-only file system"},
    {std::errc::filename_too_long, "File name too long"},
    {std::errc::directory_not_empty, "Directory not empty"},
    {std::errc::too_many_symbolic_link_levels, "Too many levels of symbolic links"},
    {std::errc::too_many_links, "Too many links"},
    {std::errc::function_not_supported, "Function not implemented"},
    {std::errc::not_supported, "Operation not supported"},
    {std::errc::operation_not_supported, "Operation not supported"},
    {std::errc::resource_unavailable_try_again, "Resource temporarily unavailable"},
    {std::errc::text_file_busy, "Text file busy"},
    {std::errc::no_lock_available, "No locks available"},
    {std::errc::broken_pipe, "Broken pipe"},
    {std::errc::timed_out, "Connection timed out"},
    {std::errc::interrupted, "Interrupted system call"},
};

}  // namespace

std::string ErrorText(const std::error_code& error) {
  // Only generic-category codes are looked up; a system-category code with the same number still
  // reads "System error <value>", as ErrorText(std::error_code(5, std::system_category())) does.
  if (error.category() == std::generic_category()) {
    for (const Reason& reason : kReasons) {
      // not_supported and operation_not_supported carry the same text, so if a platform gives them
      // one value the answer does not depend on which entry is found first.
      if (static_cast<int>(reason.code) == error.value()) return reason.text;
    }
  }
  // Reached for an unknown errno too, so ErrorText(987654) reads "System error 987654".
  return "System error " + std::to_string(error.value());
}

std::string ErrorText(int error_number) {
  // Treats the number as an errno value, so the int and error_code forms always agree.
  return ErrorText(std::error_code(error_number, std::generic_category()));
}

}  // namespace brontel
