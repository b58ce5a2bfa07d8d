// Bayesian interval mapping: the working form (result file, random seed,
// chromosome and trait lists, the message pane), its greeting in the string
// table, and the parameter dialog of the parameter file "nval.dat".

#include "platform/ui/resources.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"
#include "resources/template_layout.h"

namespace resources {

namespace {

using platform::ui::DialogTemplate;
namespace style = platform::ui::style;

// Shared by the result file box and both lists, which keeps the left column's boxes equally wide.
constexpr int kBayesianListWidth = 150;
constexpr int kMessageWidth = 220;
constexpr int kMessageLines = 11;

// Two columns side by side, each closed by its own EndColumn before the next begins. The form has
// no caption and the child style because it is shown inside another window. Edits and lists start
// empty; nothing here fills them.
DialogTemplate BayesianForm() {
  TemplateLayout form(kBayesianForm, "", style::kChild);
  // Left: what to map and with which seed; right: the message pane and the
  // buttons that run.
  form.Column()
      .Button(1197, "Result File...", TemplateLayout::kAuto, style::kTabStop)
      .Row()
      .Edit(1198, kBayesianListWidth, style::kTabStop)
      .Row()
      .Group(-1, "Random Seed Selection")
      .Edit(1298, 70, style::kTabStop)
      .Button(1072, "New Seed", TemplateLayout::kAuto, style::kTabStop)
      .EndGroup()
      .Row()
      .Group(-1, "Chromosome Selection")
      .Combo(1202, kBayesianListWidth, style::kTabStop)
      .EndGroup()
      .Row()
      .Group(-1, "Trait Selection")
      .Combo(1203, kBayesianListWidth, style::kTabStop)
      .EndGroup()
      .EndColumn();
  // Both texts in this group start empty, so their width is given outright: 1199 is a sunken pane
  // kMessageLines high, and 1204 is a single line below it.
  form.Column()
      .Group(-1, "Bayesian Interval Mapping Message")
      .Static(1199, "", kMessageWidth, style::kSunken, kMessageLines)
      .Row()
      .Static(1204, "", kMessageWidth)
      .EndGroup()
      .Row()
      .RightAligned()
      .Button(1213, "Parameters...", TemplateLayout::kAuto, style::kTabStop)
      .Button(1012, "START", TemplateLayout::kAuto, style::kTabStop)
      .Button(1013, "Cancel", TemplateLayout::kAuto, style::kTabStop)
      .EndColumn();
  return form.Build();
}

// One line of "nval.dat": its name, one or two edits, what it means.
constexpr int kNameWidth = 90;
constexpr int kBayesianValueWidth = 44;

// Adds one row, where second == 0 means that the parameter has a single value. The lone box is
// then as wide as two boxes and the gap between them, 2 * 44 + kGap, so the meanings start at the
// same place on each row.
void ParameterLine(TemplateLayout& dialog, const char* name, int first, int second,
                   const char* meaning) {
  dialog.Row().Label(name, kNameWidth);
  if (second == 0) {
    dialog.Edit(first, 2 * kBayesianValueWidth + TemplateLayout::kGap, style::kTabStop);
  } else {
    dialog.Edit(first, kBayesianValueWidth, style::kTabStop)
        .Edit(second, kBayesianValueWidth, style::kTabStop);
  }
  dialog.Label(meaning);
}

// One row for each entry of the parameter file, with the entry's name as label. A pair such as
// "burn-in preburn" shares a row, and its first box, 1304, belongs to the first name and 1306 to
// the second.
DialogTemplate BimParamsDialog() {
  TemplateLayout dialog(kBimParamsDialog, "Set BIM Parameters");
  // This row is built by hand because ParameterLine has no place for a spin control or a text that
  // changes. Text 1303 starts empty, and its width is measured from a long sample description so
  // that one of that length fits when it is set later.
  dialog.Label("revjump", kNameWidth)
      .Edit(1301, kBayesianValueWidth, style::kTabStop)
      .Spin(1302)
      .Static(1303, "",
              TemplateLayout::TextWidth("0x3000000 - change mix from 90-10 birth/death to "
                                        "update,3rd bit also used as a flag"));
  ParameterLine(dialog, "burn-in preburn", 1304, 1306,
                "proportion of niter, niter*burnin, respectively");
  ParameterLine(dialog, "niter nby", 1308, 1309, "number of iterations, number recorded by");
  // The 0 asks for one wide box, here and for chrom.i, locus.i and qtl.prior.mn. For chrom.i and
  // locus.i the extra room matters, since they take one entry per QTL.
  ParameterLine(dialog, "nqtl", 1310, 0, "initial (or fixed) number of QTL");
  ParameterLine(dialog, "chrom.i", 1316, 0, "chromosome ID, one per QTL (if nqtl > 0)");
  ParameterLine(dialog, "locus.i", 1317, 0, "locus position, one per QTL (if nqtl > 0)");
  ParameterLine(dialog, "mu sigmasq", 1319, 1320, "initial values (a,b): if b < 0 use  (y,a*s^2)");
  ParameterLine(dialog, "mu.prior.mn mu.prior.sd", 1323, 1324,
                "prior for grand mean mu: N(a,b) if a,b > 0; N(0,a*s^2 if a > 0, b < 0");
  ParameterLine(dialog, "sigsq.prior.a sigsq.prior.b", 1325, 1326,
                "prior for sigma squared variance: IG(a,b) if a,b > 0; IG(a,s^2) if a > 0, b < 0");
  ParameterLine(dialog, "add.prior.mn add.prior.sd", 1327, 1328, "additive effects prior");
  ParameterLine(dialog, "dom.prior.mn dom.prior.sd", 1329, 1330, "dominance effects prior");
  ParameterLine(dialog, "qtl.prior.mn", 1332, 0,
                "prior on number of QTL: Poisson(a); geometric(1-1/a); fast decay Poisson(a)/nqtl");
  dialog.OkCancelRow();
  return dialog.Build();
}

}  // namespace

// Adds the form, the dialog and the greeting to the shared resources; the form and the greeting
// are separate entries, each found by its own id.
void RegisterBayesianWindows() {
  platform::ui::Resources& resources = platform::ui::AppResources();
  resources.Add(BayesianForm());
  resources.Add(BimParamsDialog());
  // The literals join into one string whose line breaks and leading blanks do the layout. The
  // greeting refers to buttons 1213 and 1012 by caption, so renaming those on the form means
  // changing this text too.
  resources.AddString(kBimGreeting,
                      "\r\n           Bayesian Interval Mapping Analysis\r\n"
                      "        ===============================\r\n\r\n"
                      "   Click <Parameter> to change parameter setting\r\n\r\n"
                      "   or Click <Start> to begin BIM analysis ...... \n");
}

}  // namespace resources
