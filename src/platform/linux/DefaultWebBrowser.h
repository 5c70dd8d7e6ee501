#pragma once

namespace quillmere {

// Starts the user's default web browser with no page of ours: the application the desktop
// names for http addresses (mimeapps.list, else one whose desktop entry takes them),
// started from its desktop entry without a shell. False when there is none or it would
// not start.
bool LaunchDefaultWebBrowser();

}  // namespace quillmere
