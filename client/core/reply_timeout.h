#pragma once
// How long the client waits for a page it loads unseen (update check, login,
// registration) before it gives up. WinINet's own time-outs do not end a
// request against a server that accepts and never answers.
namespace zuvo::client {

inline constexpr unsigned kPortalReplyTimeoutMs = 20000;

}  // namespace zuvo::client
