#pragma once

class DeploymentConfig;

// Release or development build: the same program runs in two channels, told apart by the
// deployment setting "developmentBuild".
namespace AppChannel {

// Read once from the shared deployment settings on first use; fixed for the whole run.
bool isDevelopment();

// True only for the text "true"; missing, empty or any other text is a release build.
bool developmentFlag(const DeploymentConfig &config);

} // namespace AppChannel
