#pragma once
// The album of the player's pictures of the sea: each a PNG file beside the preferences (in the browser,
// in the same persistent store), listed with its caption in "album.json" there, oldest first. The list is
// saved with each picture, so a picture taken on a dive that never reached its end stays in the album.
//
// Past `kMaxPictures` pictures or `kMaxBytes` of them the oldest are dropped, files and all. A list that
// cannot be read is moved aside as the preferences are; a picture whose file is missing or unreadable
// shows a message in its place and costs no other picture anything.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "divelog/DiveRecord.h"
#include "platform/render/Picture.h"

namespace divelog {

struct AlbumEntry {
    std::string file;  // the PNG's plain file name (isPhotoFileName)
    std::string site;
    std::string date;  // as the dive log writes it
    float depth = 0.0f;
    std::vector<InFrame> fish;  // nearest first
    bool ofCatch = false;
    std::string catchSpecies;  // of a picture of the catch: the struck fish's species
    std::size_t bytes = 0;     // the PNG's size
    friend bool operator==(const AlbumEntry&, const AlbumEntry&) = default;
};

class Album {
public:
    static constexpr const char* kFileName = "album.json";
    static constexpr std::size_t kMaxPictures = 60;
    static constexpr std::size_t kMaxBytes = 32u << 20;
    // One picture's file is never larger than this (a photograph is a few hundred kilobytes).
    static constexpr std::size_t kMaxPictureBytes = 4u << 20;
    static constexpr std::size_t kMaxListBytes = 1u << 20;
    // The pictures' size: the view scaled down to fit.
    static constexpr int kPictureWidth = 640;
    static constexpr int kPictureHeight = 360;

    // Oldest first.
    const std::vector<AlbumEntry>& entries() const { return entries_; }
    const AlbumEntry* find(std::string_view file) const;
    std::size_t totalBytes() const;
    // The newest picture of a catch of `species`; null when there is none.
    const AlbumEntry* newestCatch(std::string_view species) const;

    // Keeps a picture: writes its PNG under a new name, drops the oldest past the caps and saves the
    // list. The entry's file and bytes are set here; the name given back (empty when the PNG is empty or
    // larger than one picture may be).
    std::string add(AlbumEntry entry, const std::string& png);
    // Deletes a picture and its file; false when the album has none of that name.
    bool remove(std::string_view file);

    std::string toText() const;
    static std::optional<Album> fromText(std::string_view text, std::string& problem);

    // The player's album through the preferences store; an empty one when there is none yet.
    static Album load();
    void save() const;

    // A picture's pixels, or the message to show in its place.
    struct Loaded {
        std::optional<engine::Picture> picture;
        std::string problem;
    };
    static Loaded readPicture(std::string_view file);

    friend bool operator==(const Album&, const Album&) = default;

private:
    std::vector<AlbumEntry> entries_;
    int next_ = 1;  // the number of the next picture's file
};

// The caption of a picture: its site and date, depth and the species in frame.
std::string captionOf(const AlbumEntry& entry);
// "Amberjack 2.3 m, Sea bream 5.0 m", or "No fish in frame".
std::string speciesLine(const AlbumEntry& entry);

}  // namespace divelog
