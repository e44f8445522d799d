#pragma once
// The diver's camera: the dive's camera control takes a picture of the 3D view (never the heads-up
// display), with a shutter's click and a white flash over the screen, and keeps it in the album with the
// site, the date, the depth and the species in frame; the dive's record notes it. When the follow camera
// turns to a struck fish the catch is pictured by itself, once a dive. The control shows while the diver
// is under water in a running dive.

#include <optional>

#include "divelog/Album.h"
#include "divelog/DiveRecord.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

class PhotoCamera : public engine::Behaviour {
public:
    float flashSeconds = 0.35f;        // the white flash fades over this
    float flashAlpha = 0.85f;          // how white it starts
    float catchPictureDelay = 1.2f;    // seconds of the follow camera on the catch before its picture
    float clearWaterDistance = 60.0f;  // metres seen in water without fog
    engine::AudioClipPtr shutterSound;

    static PhotoCamera* ins;

    // The control's press: asks the next frame for its picture. False while one is being taken.
    bool takePicture();
    bool isTaking() const { return pending.has_value(); }
    int picturesThisDive() const { return taken; }

protected:
    void awake() override { ins = this; }
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void keep(const engine::Picture& picture);
    bool followingCatch() const;

    engine::Ref<engine::GameObject> button;
    engine::Ref<engine::ui::Image> flash;
    std::optional<divelog::AlbumEntry> pending;  // the caption of the picture being taken
    float pendingTime = 0.0f;
    float flashFrom = -100.0f;
    bool catchPictured = false;
    float catchSince = -1.0f;
    int taken = 0;
};
