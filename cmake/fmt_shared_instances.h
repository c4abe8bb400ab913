// Part of every precompiled header: the formatting core that every log line goes through
// is compiled once, in the shared fmt library, instead of once in each of the project's
// files. Without this declaration each file that logs instantiates and optimises fmt's
// whole formatter (floats, integers, replacement fields), about two seconds of compiler
// time a file.
#pragma once

#include <fmt/format.h>

#if !defined(FMT_HEADER_ONLY) && FMT_VERSION >= 90000 && FMT_VERSION < 100000
FMT_BEGIN_NAMESPACE
namespace detail {
extern template FMT_API void vformat_to(buffer<char>&, string_view,
                                        basic_format_args<FMT_BUFFER_CONTEXT(char)>, locale_ref);
}  // namespace detail
FMT_END_NAMESPACE
#endif
