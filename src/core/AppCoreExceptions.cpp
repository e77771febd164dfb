// The application's exception sink and its three ways out: a message, the panic box and the
// corrupted-chain question.
#include "app/AppRefs.h"
#include "app/ExceptionKinds.h"
#include "blockchain/Blockchain.h"
#include "core/AppCore.h"
#include "core/CoreTexts.h"
#include "lib/ExceptionHandler.h"
#include "lib/Log.h"
#include "net/MainThread.h"
#include "text/TextTable.h"

namespace norvex {

void TAppCore::HandleApplicationException(std::exception_ptr Error) {
  const TExceptionInfo info = DescribeException(Error);
  if (info.Kind == TExceptionKind::Foreign) {
    HandleBackgroundException("unknown exception");
    return;
  }
  HandleException(Error);
}

void TAppCore::HandleException(std::exception_ptr E) {
  const TExceptionInfo info = DescribeException(E);
  // The silent abort, also when a service hands it over from a worker's end.
  if (info.Kind == TExceptionKind::Abort) return;
  NetLog(info.ClassName + " " + info.Message);
  switch (info.Kind) {
    case TExceptionKind::Panic:
      switch (info.Code) {
        case kPanicGeneral:
          DoPanic(info.Message);
          return;
        case kPanicChainIntegrity:
          DoCorrupted(info.Message);
          return;
        case kPanicOtherNetwork:
          DoSetConnected(false);
          UI->ShowMessage(GetText(texts::kVersionNotAllowed));
          UI->WaitUnlock();
          return;
        case kPanicServerStart:
          DoPanic(GetText(texts::kCannotStartServer) + "\n\n" + info.Message);
          return;
        default:
          DoException(info.BaseMessage);
          return;
      }
    case TExceptionKind::Require:
      DoException(info.Message);
      return;
    default:
      DoException(info.BaseMessage);
      return;
  }
}

void TAppCore::DoException(const std::string& Msg) {
  try {
    Synchronize([&] {
      if (UI) UI->ShowException(Msg);
    });
  } catch (const ECallCancelled&) {
    // No main loop any more: the message still reaches the log.
    HandleBackgroundException(Msg);
  }
}

void TAppCore::DoPanic(const std::string& Msg) {
  FreeNetExchange();
  SetConnected(false, {});
  UI->ShowMessagePanic(Msg, [this] { Terminate(); });
}

void TAppCore::DoCorrupted(const std::string& Msg) {
  FreeNetExchange();
  SetConnected(false, {});
  // A ledger whose recovery failed at its Open is closed, yet its files are what is corrupted:
  // the question is for every ledger that was opened on a folder.
  if (FBlockchain && !FBlockchain->LastDataPath().empty()) {
    UI->ShowMessageOKCancel(
        "blockchain is corrupted: " + Msg + "\n\n" + GetText(texts::kChainWillBeDeleted),
        [this](bool OK) {
          if (OK) FBlockchain->Delete();
          Terminate();
        },
        false);
  } else {
    Terminate();
  }
}

}  // namespace norvex
