// Glow: two-dimensional blur over thirteen samples.
//
// [VORN_BEGIN]
//function vertexMain : VSfunc
//function pixelMain : PSfunc
//config baseMaterial : solid
//float2 HalfPixelSize : HalfPixelSize;
//float sampleDist1 : 0.01980; pixel
// [VORN_END]

float2 HalfPixelSize;
float sampleDist1;
sampler2D Source;

static const float2 Offsets[12] =
{
    float2(-0.326212, -0.405805), float2(-0.840144, -0.073580), float2(-0.695914, 0.457137),
    float2(-0.203345, 0.620716), float2(0.962340, -0.194983), float2(0.473434, -0.480026),
    float2(0.519456, 0.767022), float2(0.185461, -0.893124), float2(0.507431, 0.064425),
    float2(0.896420, 0.412458), float2(-0.321940, -0.932615), float2(-0.791559, -0.597705)
};

struct VS_OUTPUT
{
    float4 Position : POSITION;
    float2 TexCoord : TEXCOORD0;
};

VS_OUTPUT VSfunc(float4 Position : POSITION)
{
    VS_OUTPUT output;
    output.Position = Position;
    output.TexCoord = float2(Position.x * 0.5 + 0.5, 1 - (Position.y * 0.5 + 0.5)) + HalfPixelSize;
    return output;
}

float4 PSfunc(float2 texCoord : TEXCOORD0) : COLOR0
{
    float4 sum = tex2D(Source, texCoord);
    for (int i = 0; i < 12; i++)
        sum += tex2D(Source, texCoord + Offsets[i] * sampleDist1);
    return 2 * sum / 13;
}
