#pragma once

namespace orolume {

// Opens the system's app-details page of this app, where the user grants the
// permissions that were refused. False when the page could not be opened; the
// reason is logged, and the caller tells the user.
bool OpenAppDetails();

}  // namespace orolume
