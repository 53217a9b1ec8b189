#pragma once

#include <array>

namespace Ovalisk::UI {

// One section of an agreement as the reader shows it: its heading and its body.
struct AgreementSection {
    const char* Heading;
    const char* Body;
};

// The two agreements of the reader, six sections each in reading order: index 0 the terms of
// service, index 1 the privacy policy.
extern const std::array<std::array<AgreementSection, 6>, 2> AgreementTexts;

}  // namespace Ovalisk::UI
