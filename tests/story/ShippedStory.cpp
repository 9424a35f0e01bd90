/*
 * Reads story.txt in binary so its line endings survive; a missing file yields an empty string.
 */
#include <fstream>
#include <sstream>
#include <string>

#include "platform/headless/HeadlessGame.h"

std::string shippedStoryText() {
    std::ifstream f(defaultAssetsDir() / "story.txt", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}
