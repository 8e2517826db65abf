#pragma once
// The windows around the wizard: the background covering the work area, the
// loading window with the payload's progress, and the language dialog.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "setup/script/language_texts.h"
#include "setup/wizard/language_chooser.h"
#include "setup/wizard/win32/page_picture.h"

namespace zuvo::setup {

class TfrmBackground {
 public:
  // Shows the picture (背景图片) loaded by LoadPagePicture; null: the bare
  // form colour.
  explicit TfrmBackground(std::shared_ptr<const PagePicture> picture);
  ~TfrmBackground();
  TfrmBackground(const TfrmBackground&) = delete;
  TfrmBackground& operator=(const TfrmBackground&) = delete;
  void Show();
  HWND Hwnd() const { return hwnd_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  HWND hwnd_ = nullptr;
  std::shared_ptr<const PagePicture> picture_;
};

class TfrmLoading {
 public:
  // Texts "055" (caption) and "054" through `getText`.
  explicit TfrmLoading(const std::wstring& caption, const std::wstring& text);
  ~TfrmLoading();
  TfrmLoading(const TfrmLoading&) = delete;
  TfrmLoading& operator=(const TfrmLoading&) = delete;
  void Show();
  void Close();
  void ShowProgress(std::int64_t total, std::int64_t done);
  HWND Hwnd() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr, bar_ = nullptr;
};

class TfrmLanguage {
 public:
  TfrmLanguage(LanguageTexts& texts, const IniFile* file, const std::u16string& languages, std::u16string productName);
  ~TfrmLanguage();
  TfrmLanguage(const TfrmLanguage&) = delete;
  TfrmLanguage& operator=(const TfrmLanguage&) = delete;
  // True when closed with OK. Any other close restores the language.
  // onShown (may be empty) runs once the dialog is painted, before it waits
  // for the user.
  bool ShowModal(HWND owner, const std::function<void()>& onShown = {});
  HWND Hwnd() const { return hwnd_; }

 private:
  template <typename T>
  friend LRESULT CALLBACK ObjectWindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void LocalizeForm();

  LanguageTexts& texts_;
  LanguageChooser chooser_;
  std::u16string productName_;
  HWND hwnd_ = nullptr, label_ = nullptr, combo_ = nullptr, ok_ = nullptr, cancel_ = nullptr;
  bool done_ = false, accepted_ = false;
};

}  // namespace zuvo::setup
