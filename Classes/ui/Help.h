#pragma once
// Help: the modal window that explains the game's elements, with two faces.
//
//   A page (createWindow(n), n 0-33): title, picture, explanation and an OK
//   button, the only way to close it. Opening a page marks it seen in the
//   save store.
//   The list (showList()): a scroll view "book" of the 34 page slots; a seen
//   page shows its title and opens the page on top (tag 8370, named
//   "helpwindow"), an unseen one shows a row of question marks.
//
//   auto* help = Help::create();                 // named "helplist"
//   scene->addChild(help, 8370, 8370);
//   help->createWindow(7);                       // or help->showList();
//
// Texts: "help_title_%d", "help_%d", "help"; pictures "help/help_%02d.png"
// (image files; a missing one is left out). Engine thread only.

#include "ui/Modal.h"

class Help : public Modal {
 public:
  static constexpr int kPageCount = 34;
  static constexpr int kTag = 8370;

  static Help* create();
  using Modal::createWindow;
  // Fills the window with page n and marks it seen.
  void createWindow(int n);
  // Fills the window with the list of pages.
  void showList();
  // The same list, after first building the frame and title it replaces.
  void createLayer();
};
