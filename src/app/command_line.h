// The desktop's launch intent: what the command line asks the game to do.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
  std::optional<std::string> deployment;   // play against the server this file names
  std::optional<std::string> scene;        // start in this scene, in offline mode
  std::optional<std::string> test;         // run the scenarios this filter matches
  std::string runner = "ui";               // ui, physics or performance
  bool headless = false;                   // no window, no sound, the virtual clock
  std::optional<std::string> screenshots;  // with --test: a folder for pictures
  std::optional<int> frames;               // stop after this many frames
  std::optional<std::string> screenshot;   // with --frames: the last frame as PNG
  int width = 1280;
  int height = 720;
  std::optional<std::string> data_dir;
  std::optional<std::string> deep_link;  // a place to open once the player is logged in
  std::optional<std::string> record;     // write the session's input events to this file
  std::optional<std::string> replay;     // play the input events of this file and check the end
  std::optional<int64_t> clock_start;    // with --headless: the virtual clock's start, Unix ms
  bool tutorials_played = false;         // a new player meets no tutorial
  bool club_member = false;              // a new offline player is in a club
  bool uncapped = false;                 // a window is not held to 60 frames a second
  bool exit_now = false;                 // --help or --version was answered
  int exit_code = 0;

  // Parses the arguments. A bad option or value gives one clear line in `error` and a
  // non-zero exit_code.
  static CommandLine Parse(const std::vector<std::string>& args, std::string& output,
                           std::string& error);
};
