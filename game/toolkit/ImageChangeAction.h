#pragma once

#include <string>

#include "engine/core/Action.h"

// A sequence step lasting its delay; when it starts, its sprite target runs apart a delay
// of that length and then a one-frame animation of the picture (kept afterwards), so the
// picture changes as the step ends. A target that is not a sprite, or a picture that
// cannot be loaded, is logged and keeps its picture.
class ImageChangeAction : public eng::ActionInterval {
public:
    // Autoreleased.
    static ImageChangeAction* create(const std::string& file, float delay);
    // Autoreleased; delay 0: the picture changes at once.
    static ImageChangeAction* create(const std::string& file);

    // The picture file.
    virtual const std::string& getFileName() const { return fileName_; }
    // Sets the fields; the one-argument form has delay 0.
    virtual bool init(const std::string& file, float delay);
    virtual bool init(const std::string& file);

    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    // A fresh copy (autoreleased).
    ImageChangeAction* clone() const override;

protected:
    ImageChangeAction() = default;

private:
    std::string fileName_;
};
