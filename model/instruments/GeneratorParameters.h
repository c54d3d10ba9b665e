/*
 * Gives the parameter set of a generator kind its building blocks: hashed ids, localized texts,
 * two formatters and a row of protected adder methods. The ids, texts and formatters are static
 * and so shared by the sets, while an adder changes the one set it is called on. Construction
 * hands only the type-name hash to ParameterSet, so the parameters come from the adder calls that
 * a derived class makes afterwards.
 */
#pragma once
// Base of every generator kind's parameter set: the adders of the
// parameters many kinds share. A kind's set calls them, interleaved with its
// own parameters, in the order the parameters are to appear.
#include <cstdint>
#include <string>

#include "model/base/HashName.h"
#include "model/parameters/ParameterSet.h"
#include "platform/formatters/StringFormatter.h"
#include "platform/localization/LocalizedString.h"
#include "platform/localization/LocalizedTexts.h"

namespace ostra {

class GeneratorParameters : public ParameterSet {
public:
    // Shows a note value as its note name and reads note names back.
    class KeyRangeFormatter : public StringFormatter {
    public:
        KeyRangeFormatter();
        std::string Format(float value, StringFormatMode mode) const override;
        // The note comes back through `value`, as the same kind of float that Format takes.
        bool TryParse(std::string_view text, float& value) const override;
    };

    // The base pitch: -1 follows the piano-roll note, 0..119 is a fixed note.
    class BasePitchFormatter : public StringFormatter {
    public:
        BasePitchFormatter();
        // One float carries both the choice and the note. Because -1 lies just below the range, 0
        // is still a fixed note and must not be tested as "unset".
        std::string Format(float value, StringFormatMode mode) const override;
        // Any text that is not a note name means "follow the note" (-1).
        bool TryParse(std::string_view text, float& value) const override;

        static inline LocalizedString BasePitchPianoRollNoteLabel;
        static inline LocalizedString BasePitchFixedLabel;
        static const LocalizedTexts Texts;
    };

    // The volume and envelope adders take a formatter by pointer, and static storage keeps such an
    // address valid while the program runs. Static objects in other source files cannot count on
    // these two being constructed first.
    static const KeyRangeFormatter RangeFormatter;
    static const BasePitchFormatter PitchFormatter;

    // The quoted text is what gets hashed. Editing it changes the id even when the C++ name stays
    // the same, while renaming only the constant leaves the id alone.
    static constexpr HashName Envelope{"Envelope"};
    static constexpr HashName Volume{"Volume"};
    static constexpr HashName Pan{"Pan"};
    static constexpr HashName HardPan{"HardPan"};
    static constexpr HashName Transpose{"Transpose"};
    static constexpr HashName Tune{"Tune"};
    static constexpr HashName BasePitch{"BasePitch"};
    static constexpr HashName Group{"Group"};
    static constexpr HashName BlendMode{"BlendMode"};
    static constexpr HashName BlendAlpha{"BlendAlpha"};
    // The per-note ids are separate from the set-wide ones, so Pan and PerNotePan can stand side
    // by side in one set.
    static constexpr HashName PerNotePan{"PerNotePan"};
    static constexpr HashName PerNoteTune{"PerNoteTune"};
    static constexpr HashName PerNoteAfterTouch{"PerNoteAfterTouch"};
    static constexpr HashName PerNoteGeneratorGroup{"PerNoteGeneratorGroup"};
    static constexpr HashName PerNoteVelocity{"PerNoteVelocity"};
    static constexpr HashName BlipTrebleAtt{"BlipTrebleAtt"};
    static constexpr HashName BlipTrebleFreq{"BlipTrebleFreq"};
    static constexpr HashName BlipBass{"BlipBass"};
    static constexpr HashName BlipCooldown{"BlipCooldown"};
    static constexpr HashName EditSampleMap{"EditSampleMap"};
    static constexpr HashName EditWaveTable{"EditWaveTable"};

    // The texts do not match the ids one to one. HardPan has a tooltip but no label, Balance has
    // both texts but no id of its own, and velocity, aftertouch and generator group have a label
    // without a tooltip.
    static inline LocalizedString EnvelopeLabel, EnvelopeTooltip, VolumeLabel, VolumeTooltip, PanLabel, PanTooltip,
        HardPanTooltip, BalanceLabel, BalanceTooltip, TransposeLabel, TransposeTooltip, TuneLabel, AfterTouchLabel,
        GeneratorGroupLabel, TuneTooltip, BasePitchLabel, BasePitchTooltip, GroupLabel, GroupTooltip, BlendModeLabel,
        BlendModeTooltip, BlendAlphaLabel, BlendAlphaTooltip, BlipTrebleAttLabel, BlipTrebleAttTooltip,
        BlipTrebleFreqLabel, BlipTrebleFreqTooltip, BlipBassLabel, BlipBassTooltip, BlipCooldownLabel,
        BlipCooldownTooltip, VelocityLabel, EditSampleMapLabel, EditSampleMapTooltip, EditWaveTableLabel,
        EditWaveTableTooltip;
    static inline LocalizedString GeneralTabLabel, PitchTabLabel, BlendTabLabel, BandlimitTabLabel;
    static const LocalizedTexts Texts;

    // `setId` is the kind's type-name hash.
    explicit GeneratorParameters(int32_t setId) : ParameterSet(setId) {}

protected:
    // A null formatter means the gain formatter.
    void AddEnvelopeParameter(const LocalizedString& tab, int32_t column, float minorGrid,
                              const StringFormatter* formatter = nullptr);
    void AddVolumeParameter(const LocalizedString& tab, int32_t column, float minorGrid,
                            const StringFormatter* formatter = nullptr);
    void AddPanParameter(const LocalizedString& tab, int32_t column, bool balance = false);
    // Tune lands in the other column.
    void AddTransposeTuneParameters(const LocalizedString& tab, int32_t column);
    void AddBasePitchParameter(const LocalizedString& tab, int32_t column);
    void AddGroupParameter(const LocalizedString& tab, int32_t column);
    // With no tab or column argument, a caller decides only when these parameters are added, not
    // where they are placed.
    void AddPitchParameters();
    void AddBlendParameters();
    void AddBlipBufferTrebleParameters(float trebleAttDefault, float trebleFreqDefault);
    void AddBlipBufferBassParameter(float bassFreqDefault, int32_t column);
    void AddBlipBufferCooldownParameter(bool cooldownDefault, int32_t column);
    // Takes the four defaults of the three Blip adders above but none of their columns. A set that
    // needs its own columns calls those adders one by one.
    void AddBlipBufferParameters(bool cooldownDefault, float trebleAttDefault, float trebleFreqDefault,
                                 float bassFreqDefault);
    void AddPerNoteVelocityParameter(float velocityDefault);
    void AddPerNotePanParameter();
    void AddPerNoteTuneParameter();
    void AddPerNoteAfterTouchParameter();
    void AddPerNoteGeneratorGroupParameter();
    // Leaves only pan and the velocity default to the caller; another mix is built from the single
    // adders above.
    void AddPerNoteParameters(bool withPan, float velocityDefault);
    void AddEditSampleMapParameter(const LocalizedString& tab, int32_t column);
    void AddEditWaveTableSetParameter(const LocalizedString& tab, int32_t column);

    // A float or integer description with a fixed range, added at once.
    ParameterInfo& AddFloat(int32_t id, const LocalizedString& label, float defaultValue, float min, float max);
    // The returned reference lets the caller go on adjusting the description after it has been
    // added, for example by passing it to Place.
    ParameterInfo& AddInteger(int32_t id, const LocalizedString& label, int32_t defaultValue, int32_t min,
                              int32_t max);
    // Static because it works on `info` alone and needs nothing from the set.
    static void Place(ParameterInfo& info, const LocalizedString& tab, int32_t column);
};

} // namespace ostra
