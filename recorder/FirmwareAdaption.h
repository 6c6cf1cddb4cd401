// Brings the program's parameter copy and upload queues to a recorder's firmware: the language
// list entries and the display images that older firmware lacks.
#pragma once

class CQVDevice;

namespace qv {

// Extends the parameter copy's language list for firmware `version` and queues for upload the
// display images such firmware lacks. Firmware 1.00 is left alone. What is already queued
// (the images and tiles the recorder's folders lack) stays queued.
void AdaptToFirmware(CQVDevice& device, float version);

}  // namespace qv
