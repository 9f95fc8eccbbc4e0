// Whoever watches an installation, in three roles that each front end fills in its own way: its
// progress (the wizard's extraction dialog), the answers to the questions the plan leaves open
// (boxes, or an unattended run's fixed answers), and the report of what it did (a log, boxes).
// Every call comes on the thread that runs the installation, in this order per file:
// EntryStarting, Cancelled, AskKeepSiteDatabase (for an existing site database whose fate the
// plan leaves open), Cancelled, Note (backup, expansion), EntryDone.
#pragma once

#include <cstdint>
#include <string>
#include <system_error>

namespace brontel {

class InstallProgress {
 public:
  virtual ~InstallProgress() = default;

  // The payload is checked and nothing has changed yet; `file_count` entries follow.
  virtual void ExtractionStarting(std::int32_t file_count) { (void)file_count; }
  // Entry `index` (0-based) named `name` is next and nothing of it is touched yet: the moment to
  // show its name and to let the user act.
  virtual void EntryStarting(std::int32_t index, const std::string& name) {
    (void)index;
    (void)name;
  }
  // Entry `index` is finished: expanded, or kept as it was.
  virtual void EntryDone(std::int32_t index) { (void)index; }
  // Every entry is finished; the shortcut and the README follow.
  virtual void ExtractionDone() {}

  // Whether the user has cancelled the installation. Asked at each file boundary and after each
  // question; true stops the installation before anything more changes.
  virtual bool Cancelled() { return false; }
};

class InstallAnswers {
 public:
  virtual ~InstallAnswers() = default;

  // The questions the plan leaves open; true for yes.
  virtual bool AskKeepSiteDatabase() = 0;
  virtual bool AskAddShortcut() = 0;
  virtual bool AskViewReadme() = 0;
  // The file at `path` cannot be replaced, for the reason `error`: true to try again, false to
  // give up, which cancels the installation. May raise instead, which fails it.
  virtual bool AskRetryReplace(const std::string& path, std::error_code error) = 0;
};

class InstallReport {
 public:
  virtual ~InstallReport() = default;

  // One line of what the installation did, for a log.
  virtual void Note(const std::string& line) { (void)line; }
  // Something the user should know that is no fault (a whole sentence): what the run did first
  // with a change that an earlier run left in the folder.
  virtual void Inform(const std::string& text) { Note(text); }
  // Something the user should know that does not stop the installation (a whole sentence).
  virtual void Warn(const std::string& text) { Note("Warning: " + text); }
};

// The three roles in one object, for whoever plays them all (an unattended run, most tests).
class InstallObserver : public InstallProgress, public InstallAnswers, public InstallReport {};

// The roles an installation reports to, each played by whichever part of a front end fits: /P
// shows the dialog's progress while the unattended run answers and logs. None is owned; each
// must outlive the installation.
struct InstallWatch {
  // All three roles played by `observer`.
  InstallWatch(InstallObserver& observer)  // NOLINT(google-explicit-constructor): one object
      : progress(observer), answers(observer), report(observer) {}
  InstallWatch(InstallProgress& shown_by, InstallAnswers& answered_by, InstallReport& told_to)
      : progress(shown_by), answers(answered_by), report(told_to) {}

  InstallProgress& progress;
  InstallAnswers& answers;
  InstallReport& report;
};

}  // namespace brontel
