#pragma once
// The client's CSV line writer; its files go to the data folder, whose path the toolkit gives.
// Main thread only.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

// Builds CSV lines into a file of the data folder.
class QV_CSV_Write {
 public:
  static std::unique_ptr<std::ofstream> sw;
  static std::string strLine;

  // Creates or overwrites the file and makes it the current target; true when made.
  static bool CreateCSV(const std::string& file_name);
  static void Add_Column(int32_t val);
  static void Add_Column(float val);
  // Quoted. The format has no escape for a double quote, so one inside the text is dropped
  // (with an error line) rather than left to break the rows that follow.
  static void Add_Column(const std::string& val);
  static void Add_Column(const char* val) { Add_Column(std::string(val ? val : "")); }
  // Writes the built line and clears it; false (logged) without a target or on a write error.
  static bool WriteLine();
  static void CloseCSV();
};
