#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/Texture.h"

namespace Ovalisk::UI {

// Icon images "Icons/<name>" among the resources, loaded once. A missing icon gives nullptr and is
// looked for again on the next request.
class Icons {
public:
    static std::shared_ptr<Platform::Texture> Get(const std::string& name);
    static const std::string& LastError();

private:
    static std::map<std::string, std::shared_ptr<Platform::Texture>>& Cache();
};

}  // namespace Ovalisk::UI
