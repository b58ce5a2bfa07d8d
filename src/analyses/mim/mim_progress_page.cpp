/*
 * Passes each call straight to one shared page, so a cancel request and a status line overwrite
 * each other there.
 */
#include "analyses/mim/mim_progress_page.h"

#include "platform/shared_page.h"

MimProgressPage::MimProgressPage()
    : page_(&platform::OpenSharedPage(platform::kProgressPageName)) {}

void MimProgressPage::Write(const std::string& line) { page_->WriteText(line); }

std::string MimProgressPage::Read() const { return page_->ReadText(); }

void MimProgressPage::RequestCancel() { page_->WriteText(platform::kProgressPageCancelText); }
