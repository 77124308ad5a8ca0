#pragma once
// What the server time check concluded: Unknown (no network, a failed
// request or an unreadable reply), OK (the device clock is within 300 s of
// the server's), NG (otherwise, also a reply without a numeric time).

enum class DeviceTimeCheckerResult { Unknown = 0, OK = 1, NG = 2 };
