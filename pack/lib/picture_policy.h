#pragma once
// What the build does with the pictures: prepare them for the player (turned upright, scaled
// to their box, encoded again), or store every file as it is (--pictures keep).
enum class PicturePolicy { prepare, keep };
