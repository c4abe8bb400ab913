// Whether the device reports any network at all: some interface other than loopback is
// up and running with an IPv4 or IPv6 address. It says nothing about reaching the
// internet; it is the cheap check behind "Internet" / "No_Internet" style choices.
#pragma once

namespace rc {

bool HasNetworkInterface();

}  // namespace rc
