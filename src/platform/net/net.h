#pragma once
// platform/net: the program's contact with the outside world, all of it treated as
// untrusted.
//
//   http.h          HTTP(S) GET and POST on a worker thread, callbacks on the main loop,
//                   with time, size, redirect, protocol and content-type limits
//   net_service.h   the HTTP client and pinger as an engine service (polled each frame)
//   data_folder.h   files in the data or cache folder: program-made names, O_NOFOLLOW,
//                   atomic replace
//   image_decode.h  PNG and JPEG checked by magic bytes and header size, decoded to RGBA8
//   json_reader.h   capped JSON parsing and typed field access with error paths
//   ping.h          an unprivileged ICMP echo, or a clear "not permitted"
//   reachability.h  whether any non-loopback interface is up

#include "platform/net/data_folder.h"
#include "platform/net/http.h"
#include "platform/net/image_decode.h"
#include "platform/net/json_reader.h"
#include "platform/net/net_service.h"
#include "platform/net/ping.h"
#include "platform/net/reachability.h"
