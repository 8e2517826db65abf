#include "client/core/download_flow.h"

#include <utility>

#include "client/core/download_text.h"
#include "client/core/game_name_check.h"
#include "components/tarnelrada/core/rada_naming.h"
#include "zuvo/utf.h"

namespace zuvo::client {
namespace {

constexpr std::u16string_view kFlashTable = u"FlashTable";
constexpr std::u16string_view kWebTable = u"WebTable";

FlowCommand Command(FlowCommand::Kind kind, std::u16string name = {}, std::u16string text = {}) {
  FlowCommand c{kind};
  c.name = std::move(name);
  c.text = std::move(text);
  return c;
}

std::u16string Quoted(const std::u16string& name) { return u"“" + name + u"”"; }

}  // namespace

DownloadFlow::DownloadFlow(FlowConfig config, DownloaderPort& downloader, TimerPort& timer, FileOpsPort& files,
                           GameStorePort& store)
    : config_(std::move(config)), downloader_(downloader), timer_(timer), files_(files), store_(store) {}

std::u16string DownloadFlow::BusyText(const std::u16string& name) {
  return u"正在下载" + Quoted(name) + u"，请稍候";
}

std::u16string DownloadFlow::PanelText(const std::u16string& name) {
  return u"您正在下载" + Quoted(name) + u"游戏，请耐心等待...";
}

std::u16string DownloadFlow::UnknownKindText(FlowHost host) {
  return host == FlowHost::DownloadTab ? u"内有" : u"函数错误，请联系系统管理员";
}

void DownloadFlow::Reset() {
  stage_ = Stage::Idle;
  lastStage_ = flash_ = online_ = false;
  name_.clear();
  thumbUrl_.clear();
  movieUrl_.clear();
  introduction_.clear();
  gameUrl_.clear();
  pageUrl_.clear();
  thumbFile_.clear();
  movieFile_.clear();
  received_.clear();
}

std::optional<std::u16string> DownloadFlow::ReceivedPath(const std::u16string& address,
                                                         const std::u16string& folder) const {
  const std::optional<std::u16string> file = tarnelrada::FileNameFromSourceUrl(address);
  if (!file) return std::nullopt;
  std::u16string path = folder + *file;
  if (!IsDirectlyInside(folder, path)) return std::nullopt;
  return path;
}

FlowCommands DownloadFlow::OnLink(const GameLink& link, const std::u16string& pageUrl) {
  if (link.status == GameLinkStatus::NotGameLink) return {};
  const bool handled = link.kind == kWebTable || (link.kind == kFlashTable && config_.host == FlowHost::DownloadTab);
  if (link.status != GameLinkStatus::Ok || !handled)
    return {Command(FlowCommand::Kind::Message, {}, UnknownKindText(config_.host))};
  // The running download keeps its fields; the new link touches nothing.
  if (busy()) return {Command(FlowCommand::Kind::Message, name_, BusyText(name_))};
  const std::u16string& name = link.fields[0];
  if (!IsValidGameName(name)) return {Command(FlowCommand::Kind::Message, name, u"游戏名称无效")};

  Reset();
  linkUsed_ = true;
  name_ = name;
  pageUrl_ = pageUrl;
  flash_ = link.kind == kFlashTable;
  thumbUrl_ = link.fields[1];
  if (flash_) {
    movieUrl_ = link.fields[2];
    introduction_ = link.fields[3];
  } else {
    gameUrl_ = link.fields[2];
  }

  const GameStorePort::Found found = store_.Find(name_);
  if (found.ok && found.found) {
    FlowCommands out;
    if (flash_) {
      FlowCommand open = Command(FlowCommand::Kind::OpenFlashPage, name_);
      open.introduction = introduction_;
      open.swfUrl = found.wUrl;
      out.push_back(std::move(open));
    } else {
      out.push_back(Command(FlowCommand::Kind::ImageFlashRun, name_));
    }
    Reset();
    return out;
  }

  FlowCommands out;
  if (flash_) {
    online_ = HasOnlineMarker(movieUrl_);
    lastStage_ = online_;  // an online game needs only its thumbnail
    if (config_.host == FlowHost::DownloadTab) out.push_back(Command(FlowCommand::Kind::ShowPanel, name_, PanelText(name_)));
  } else {
    lastStage_ = true;
  }
  FlowCommands started = StartThumbnail();
  out.insert(out.end(), started.begin(), started.end());
  return out;
}

FlowCommands DownloadFlow::StartThumbnail() {
  return StartTransfer(thumbUrl_, u"Jpgs\\", thumbFile_, Stage::Thumbnail);
}

FlowCommands DownloadFlow::StartMovie() { return StartTransfer(movieUrl_, u"Games\\", movieFile_, Stage::Movie); }

FlowCommands DownloadFlow::StartTransfer(const std::u16string& address, std::u16string_view subfolder,
                                         std::u16string& receivedFile, Stage stage) {
  const std::u16string source = ResolveGameAddress(address, config_.siteBase);
  const std::u16string folder = config_.appDir + std::u16string(subfolder);
  const std::optional<std::u16string> path = ReceivedPath(source, folder);
  if (!path) return Fail(DownloadErrorText(1));
  receivedFile = *path;
  stage_ = stage;
  if (!downloader_.Start(source, folder)) return Fail(u"下载组件“TarnelRada.ocx”不可用");
  return {};
}

FlowCommands DownloadFlow::OnComplete(std::int32_t count) {
  if (count <= 0) return {};
  if (stage_ == Stage::Thumbnail) {
    received_.push_back(thumbFile_);
    if (lastStage_) return Finish();
    stage_ = Stage::Pause;
    timer_.Arm(kMoviePauseMs);
    return {};
  }
  if (stage_ == Stage::Movie) {
    received_.push_back(movieFile_);
    return Finish();
  }
  return {};
}

FlowCommands DownloadFlow::OnTimer() {
  if (stage_ != Stage::Pause) return {};
  timer_.Disarm();
  lastStage_ = true;
  FlowCommands out{Command(FlowCommand::Kind::RefreshAnimation)};
  FlowCommands started = StartMovie();
  out.insert(out.end(), started.begin(), started.end());
  return out;
}

FlowCommands DownloadFlow::OnError(std::int32_t code) {
  if (stage_ == Stage::Idle) return {};
  std::u16string text = DownloadErrorText(code);
  if (text.empty()) text = DownloadErrorText(99);
  return Fail(text);
}

FlowCommands DownloadFlow::OnProgress(float fraction, std::int32_t speed, std::int32_t bytes) {
  if (!lastStage_ || (stage_ != Stage::Thumbnail && stage_ != Stage::Movie)) return {};
  FlowCommand c = Command(FlowCommand::Kind::Progress, name_, ProgressText(fraction));
  c.value = ProgressPercent(fraction);
  c.speed = FormatSize(speed);
  c.size = FormatSize(bytes);
  return {std::move(c)};
}

void DownloadFlow::Cancel() {
  if (stage_ == Stage::Idle) return;
  downloader_.Stop();
  timer_.Disarm();
  for (const std::u16string& path : received_) files_.Remove(path);
  Reset();
}

FlowCommands DownloadFlow::Fail(const std::u16string& text) {
  const std::u16string name = name_;
  timer_.Disarm();
  for (const std::u16string& path : received_) files_.Remove(path);
  Reset();
  if (config_.host == FlowHost::DownloadTab) return {Command(FlowCommand::Kind::PanelError, name, text)};
  return {Command(FlowCommand::Kind::Message, name, Quoted(name) + u"：" + text)};
}

FlowCommands DownloadFlow::Finish() {
  // Each received file moves onto the game's name, replacing an old copy;
  // a file that already has that name stays where it is.
  auto moveOnto = [&](std::u16string& received, const std::u16string& folder, const std::u16string& finalPath) {
    if (!IsDirectlyInside(folder, finalPath)) return false;
    if (!EqualsIgnoreAsciiCase(received, finalPath)) {
      if (!files_.Move(received, finalPath)) return false;
    }
    for (std::u16string& r : received_) {
      if (r == received) r = finalPath;
    }
    received = finalPath;
    return true;
  };
  const std::u16string games = config_.appDir + u"Games\\";
  const std::u16string jpgs = config_.appDir + u"Jpgs\\";
  if (flash_ && !online_ && !moveOnto(movieFile_, games, games + name_ + u".swf")) return Fail(DownloadErrorText(4));
  if (!moveOnto(thumbFile_, jpgs, jpgs + name_ + u".jpg")) return Fail(DownloadErrorText(4));

  // Looked up again: the same game may have been recorded meanwhile.
  const GameStorePort::Found found = store_.Find(name_);
  bool recorded = found.ok && found.found;
  if (!recorded) {
    if (!flash_) {
      recorded = store_.InsertWeb(name_, gameUrl_, pageUrl_);
    } else if (online_) {
      recorded = store_.InsertFlashOnline(name_, WithoutOnlineMarker(movieUrl_), introduction_, pageUrl_);
    } else {
      recorded = store_.InsertFlashLocal(name_, introduction_, pageUrl_);
    }
  }

  FlowCommands out;
  if (!flash_) {
    if (recorded) {
      out.push_back(Command(FlowCommand::Kind::ImageFlashAdd, name_, u"1"));
    } else {
      out.push_back(Command(FlowCommand::Kind::Message, name_, u"游戏" + Quoted(name_) + u"未能记录，无法运行"));
    }
  } else {
    if (!recorded) out.push_back(Command(FlowCommand::Kind::Message, name_, u"游戏" + Quoted(name_) + u"未能记录"));
    out.push_back(Command(FlowCommand::Kind::ImageFlashAdd, name_, u"0"));
    FlowCommand open = Command(FlowCommand::Kind::OpenFlashPage, name_);
    open.introduction = introduction_;
    open.swfUrl = online_ ? movieUrl_ : std::u16string();
    out.push_back(std::move(open));
  }
  received_.clear();
  Reset();
  return out;
}

}  // namespace zuvo::client
